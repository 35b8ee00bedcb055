# Proof that the include roots hold the layers: each probe is one #include
# compiled with the include path of a target. Those that reach upwards must
# fail for want of that header; the allowed ones must build, so that a
# failing probe cannot pass for some other reason.
function(pellix_probe_target name target text)
  set(source ${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp)
  file(WRITE ${source} "${text}")
  add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_include_directories(probe_${name} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  add_test(NAME Layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
  # The probes build in this build tree: one at a time.
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK layer_probes)
endfunction()

function(pellix_layer_probe name target header expect)
  pellix_probe_target(${name} ${target} "#include ${header}\n")
  if(expect STREQUAL "refused")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" path ${header})
    string(REPLACE "." "\\." path ${path})
    set_tests_properties(Layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${path}'?:? (No such file or directory|file not found)")
  endif()
endfunction()

pellix_layer_probe(KernelCannotSeeGdi pellix_kernel "\"platform/gdi/dc.h\"" refused)
pellix_layer_probe(GdiCannotSeeUser pellix_gdi "\"platform/user/windows/window_tree.h\"" refused)
pellix_layer_probe(UserCannotSeePrinters pellix_user "\"platform/printers/printer_list.h\"" refused)
pellix_layer_probe(UserCannotSeeGdiPrivate pellix_user "\"platform/gdi/bitmaps.h\"" refused)
pellix_layer_probe(ApplicationCannotSeeTheWindowTree vorle_app "\"platform/user/windows/window_tree.h\"" refused)
pellix_layer_probe(ApplicationCannotSeeSdl vorle_app "<SDL.h>" refused)
pellix_layer_probe(UserCannotSeeAccessibility pellix_user "\"platform/accessibility/accessible.h\"" refused)
pellix_layer_probe(AccessibilitySeesUser pellix_accessibility "\"platform/user/message_observer.h\"" builds)
pellix_layer_probe(UserSeesGdi pellix_user "\"platform/gdi/dc.h\"" builds)
pellix_layer_probe(ApplicationSeesWin16 vorle_app "\"platform/win16.h\"" builds)
# Each module's part of the API compiles on its own, and the application
# finds it where the umbrella header does.
foreach(part types kernel gdi user keyboard commdlg)
  pellix_layer_probe(ApplicationSeesWin16_${part} vorle_app "\"platform/win16/${part}.h\"" builds)
endforeach()

# The API by module. A module sees types.h, its own part of the API and the
# parts of the modules below it; the umbrella header is the program's only.
foreach(module kernel gdi display user keyboard printers commdlg accessibility)
  pellix_layer_probe(${module}CannotSeeTheWholeApi pellix_${module} "\"platform/win16.h\"" refused)
endforeach()
# pellix_api_probes(<module> <part>...): <module> is refused those parts.
function(pellix_api_probes module)
  foreach(part ${ARGN})
    pellix_layer_probe(${module}CannotSeeApi_${part} pellix_${module} "\"platform/win16/${part}.h\"" refused)
  endforeach()
endfunction()
pellix_api_probes(kernel gdi user keyboard commdlg)
pellix_api_probes(gdi user keyboard commdlg)
pellix_api_probes(display kernel user keyboard commdlg)
pellix_api_probes(user keyboard commdlg)
pellix_api_probes(keyboard kernel gdi user commdlg)
pellix_api_probes(printers keyboard commdlg)
pellix_api_probes(accessibility keyboard commdlg)
pellix_layer_probe(KernelCannotSeeUser pellix_kernel "\"platform/user/windows/window_tree.h\"" refused)
pellix_layer_probe(KernelCannotSeePrinters pellix_kernel "\"platform/printers/printer_list.h\"" refused)
pellix_layer_probe(GdiCannotSeeDisplay pellix_gdi "\"platform/display/backend.h\"" refused)
pellix_layer_probe(GdiCannotSeePrinters pellix_gdi "\"platform/printers/printer_driver.h\"" refused)
pellix_layer_probe(DisplayCannotSeeUser pellix_display "\"platform/user/windows/window_tree.h\"" refused)
pellix_layer_probe(UserCannotSeeCommdlg pellix_user "\"platform/commdlg/common_dialog.h\"" refused)
pellix_layer_probe(PrintersCannotSeeCommdlg pellix_printers "\"platform/commdlg/common_dialog.h\"" refused)
pellix_layer_probe(UserSeesWin16Gdi pellix_user "\"platform/win16/gdi.h\"" builds)
pellix_layer_probe(UserSeesWin16Kernel pellix_user "\"platform/win16/kernel.h\"" builds)
pellix_layer_probe(GdiSeesWin16Kernel pellix_gdi "\"platform/win16/kernel.h\"" builds)
pellix_layer_probe(DisplaySeesVirtualKeys pellix_display "\"platform/win16/virtual_keys.h\"" builds)
pellix_layer_probe(CommdlgSeesWin16User pellix_commdlg "\"platform/win16/user.h\"" builds)
pellix_layer_probe(PrintersSeesGdiDriver pellix_printers "\"platform/gdi/printer_driver.h\"" builds)

# Calls: a module's source calling upwards, with every header it may
# include, does not compile, for want of the declaration.
# pellix_call_probe(<name> <target> <expect> <function> <headers> <call>)
function(pellix_call_probe name target expect function headers call)
  set(text "")
  foreach(header ${headers})
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  string(APPEND text "void probe() { ${call}; }\n")
  pellix_probe_target(${name} ${target} "${text}")
  if(expect STREQUAL "refused")
    set_tests_properties(Layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "[^ ]*${function}[^ ]* (was not declared|has not been declared|is not a member of)|undeclared identifier '${function}'|no member named '${function}'")
  endif()
endfunction()
pellix_call_probe(KernelCannotCallUser pellix_kernel refused MessageBox
  "platform/win16/kernel.h" "MessageBox(0, \"\", \"\", 0)")
pellix_call_probe(KernelCannotCallGdi pellix_kernel refused GetStockObject
  "platform/win16/kernel.h" "GetStockObject(0)")
pellix_call_probe(GdiCannotCallUser pellix_gdi refused GetSysColor
  "platform/win16/gdi.h;platform/win16/kernel.h" "GetSysColor(0)")
pellix_call_probe(GdiCannotLoadBitmapsOfUser pellix_gdi refused LoadBitmap
  "platform/win16/gdi.h;platform/win16/kernel.h" "LoadBitmap(0, 0)")
pellix_call_probe(UserCannotCallCommdlg pellix_user refused PrintDlg
  "platform/win16/user.h;platform/win16/gdi.h;platform/win16/kernel.h" "PrintDlg(nullptr)")
pellix_call_probe(UserCannotCallThePrinters pellix_user refused printers
  "platform/win16/user.h;platform/win16/gdi.h;platform/gdi/printer_driver.h" "printers::install_driver()")
pellix_call_probe(UserCallsGdiAndKernel pellix_user builds GetStockObject
  "platform/win16/user.h;platform/win16/gdi.h;platform/win16/kernel.h" "GetStockObject(0); GetTickCount(); MessageBox(0, \"\", \"\", 0)")
pellix_call_probe(GdiCallsItsPrinterDriver pellix_gdi builds CreateDC
  "platform/gdi/printer_driver.h" "CreateDC(\"\", \"\", \"\", nullptr)")


# USER's rooms, called only downwards: user/ itself (what every room
# uses), then the window tree, input, the menus, the dialogs, the controls
# and the defaults that join them. A room's probe compiles with the include
# path of that room's sources ("" for user/ itself).
function(pellix_room_probe name room header expect)
  pellix_layer_probe(${name} pellix_user ${header} ${expect})
  if(room)
    get_property(roots GLOBAL PROPERTY pellix_user_${room}_roots)
    target_include_directories(probe_${name} PRIVATE ${roots})
  endif()
endfunction()
# One internal header of each room that has them, in the rooms' order.
set(user_room_headers
  windows "platform/user/windows/window_tree.h"
  input "platform/user/input/input.h"
  menus "platform/user/menus/menus.h"
  dialogs "platform/user/dialogs/dialogs.h"
  controls "platform/user/controls/control_common.h")
# Each room, and user/ itself, is refused every room above it, and sees the
# room just below it.
set(below "")
foreach(room "" windows input menus dialogs controls defaults)
  if(room)
    set(above FALSE)
    set(id ${room})
  else()
    set(above TRUE)
    set(id user)
  endif()
  set(pairs ${user_room_headers})
  while(pairs)
    list(POP_FRONT pairs other header)
    if(above)
      pellix_room_probe(Room_${id}_CannotSee_${other} "${room}" "\"${header}\"" refused)
    endif()
    if(other STREQUAL room)
      set(above TRUE)
    endif()
  endwhile()
  if(below)
    list(FIND user_room_headers ${below} at)
    math(EXPR at "${at} + 1")
    list(GET user_room_headers ${at} header)
    pellix_room_probe(Room_${room}_Sees_${below} ${room} "\"${header}\"" builds)
  endif()
  set(below ${room})
endforeach()

# Calls out of a room upwards, with every header of the room: the menu
# loop is the menus' own, input and the window tree reach it only through
# the hooks the menus install.
function(pellix_room_call_probe name room function headers call)
  pellix_call_probe(${name} pellix_user refused ${function} "${headers}" "${call}")
  get_property(roots GLOBAL PROPERTY pellix_user_${room}_roots)
  target_include_directories(probe_${name} PRIVATE ${roots})
endfunction()
set(windows_headers "platform/user/windows/window_tree.h;platform/user/windows/window_geometry.h;platform/user/windows/window_surfaces.h;platform/user/windows/painting.h;platform/user/windows/window_state.h;platform/user/windows/room_hooks.h")
set(input_headers "${windows_headers};platform/user/input/input.h;platform/user/input/message_queue.h;platform/user/input/caret.h;platform/user/input/clipboard.h")
pellix_room_call_probe(WindowsCannotCallInput windows handle_event "${windows_headers}" "user::handle_event({})")
pellix_room_call_probe(WindowsCannotPostMessages windows post_message "${windows_headers}" "user::post_message(0, 0, 0, 0)")
pellix_room_call_probe(WindowsCannotCallTheMenus windows track_menu "${windows_headers}" "user::track_menu(user::known_window(0), 0, false, 0)")
pellix_room_call_probe(InputCannotCallTheMenus input track_menu "${input_headers}" "user::track_menu(user::known_window(0), 0, false, 0)")
pellix_room_call_probe(InputCannotCallTheDialogs input register_dialog_class "${input_headers}" "user::register_dialog_class()")
