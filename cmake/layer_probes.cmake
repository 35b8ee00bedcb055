# Proof that the include roots hold the layers: each probe is one #include
# compiled with the include path of a target. Those that reach upwards must
# fail for want of that header; the allowed ones must build, so that a
# failing probe cannot pass for some other reason.
function(pellix_layer_probe name target header expect)
  set(source ${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp)
  file(WRITE ${source} "#include ${header}\n")
  add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_include_directories(probe_${name} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  add_test(NAME Layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
  # The probes build in this build tree: one at a time.
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK layer_probes)
  if(expect STREQUAL "refused")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" path ${header})
    string(REPLACE "." "\\." path ${path})
    set_tests_properties(Layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${path}'?:? (No such file or directory|file not found)")
  endif()
endfunction()

pellix_layer_probe(KernelCannotSeeGdi pellix_kernel "\"platform/gdi/dc.h\"" refused)
pellix_layer_probe(GdiCannotSeeUser pellix_gdi "\"platform/user/window_manager.h\"" refused)
pellix_layer_probe(UserCannotSeePrinters pellix_user "\"platform/printers/printer_list.h\"" refused)
pellix_layer_probe(UserCannotSeeGdiPrivate pellix_user "\"platform/gdi/bitmaps.h\"" refused)
pellix_layer_probe(ApplicationCannotSeeWindowManager vorle_app "\"platform/user/window_manager.h\"" refused)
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
