# Include roots: the layers held by the compiler. Sources include from the
# top ("platform/gdi/dc.h"), but no target has the source tree on its
# include path. Each gets roots made of links into it instead, under
# ${PELLIX_INCLUDE_ROOTS}: a module's private root links its whole folder,
# its public root only the headers modules above it may use. A header that
# is not on a target's roots is not found, whatever its path says.
set(PELLIX_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# pellix_include_root(<root> <path>...): links each <path> of the source
# tree (a file or a folder) into the root of that name, at the same path.
function(pellix_include_root root)
  foreach(path ${ARGN})
    set(link ${PELLIX_INCLUDE_ROOTS}/${root}/${path})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${link} SYMBOLIC)
  endforeach()
endfunction()

# pellix_module(<name> [ROOMS <folder>...] [PUBLIC_HEADERS <header>...]
#               [PUBLIC <target>...] [PRIVATE <target>...])
# The static library pellix_<name> from platform/<name>/*.cpp and its
# ROOMS. Its own sources see platform/<name>; ROOMS are folders of it in
# calling order, lowest first: the module's other files see none of them,
# and the sources of a room see its folder and the rooms before it. The
# targets that link the module see only PUBLIC_HEADERS (paths inside
# platform/<name>), and those of its PUBLIC dependencies.
function(pellix_module name)
  cmake_parse_arguments(M "" "" "ROOMS;PUBLIC_HEADERS;PUBLIC;PRIVATE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/platform/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(room_sources)
  foreach(room ${M_ROOMS})
    file(GLOB in_room CONFIGURE_DEPENDS ${dir}/${room}/*.cpp)
    list(APPEND room_sources ${in_room})
  endforeach()
  add_library(pellix_${name} STATIC ${sources} ${room_sources})
  set(private_link ${PELLIX_INCLUDE_ROOTS}/${name}_private/platform/${name})
  if(M_ROOMS)
    # The module's own folder without its rooms: a link per entry.
    if(IS_SYMLINK ${private_link})
      file(REMOVE ${private_link})
    endif()
    file(GLOB entries RELATIVE ${dir} ${dir}/*)
    list(REMOVE_ITEM entries ${M_ROOMS})
    set(own_paths)
    foreach(entry ${entries})
      list(APPEND own_paths platform/${name}/${entry})
    endforeach()
    file(GLOB stale_own LIST_DIRECTORIES false ${private_link}/*)
    if(stale_own)
      file(REMOVE ${stale_own})
    endif()
    pellix_include_root(${name}_private ${own_paths})
    set(seen)
    foreach(room ${M_ROOMS})
      pellix_include_root(${name}_${room} platform/${name}/${room})
      list(APPEND seen ${PELLIX_INCLUDE_ROOTS}/${name}_${room})
      file(GLOB in_room CONFIGURE_DEPENDS ${dir}/${room}/*.cpp)
      set_property(SOURCE ${in_room} APPEND PROPERTY INCLUDE_DIRECTORIES ${seen})
      set_property(GLOBAL PROPERTY pellix_${name}_${room}_roots ${seen})
    endforeach()
  else()
    pellix_include_root(${name}_private platform/${name})
  endif()
  target_include_directories(pellix_${name} PRIVATE ${PELLIX_INCLUDE_ROOTS}/${name}_private)
  # Links to headers no longer public go first (they are links to files).
  file(GLOB_RECURSE stale LIST_DIRECTORIES false ${PELLIX_INCLUDE_ROOTS}/${name}/platform/${name}/*)
  if(stale)
    file(REMOVE ${stale})
  endif()
  if(M_PUBLIC_HEADERS)
    set(public_paths)
    foreach(header ${M_PUBLIC_HEADERS})
      list(APPEND public_paths platform/${name}/${header})
    endforeach()
    pellix_include_root(${name} ${public_paths})
    target_include_directories(pellix_${name} INTERFACE ${PELLIX_INCLUDE_ROOTS}/${name})
  endif()
  target_link_libraries(pellix_${name} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
endfunction()
