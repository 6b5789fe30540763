# qex_program_icon(<target> <design>): the program's own icon, drawn by tools/make_icon.py at
# build time, as the icon resource 1 of the target: the first icon, which the shell shows for the
# file and the program loads for its windows, tray icon and taskbar (platform/win32/program_icon.h).
function(qex_program_icon target design)
  if(NOT WIN32)
    return()
  endif()
  find_program(QEX_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(QEX_PYTHON3 python3 REQUIRED)
  set(icon ${CMAKE_BINARY_DIR}/program_icons/${design}.ico)
  set(script ${CMAKE_BINARY_DIR}/program_icons/${target}_icon.rc)
  get_property(made GLOBAL PROPERTY qex_program_icon_${design})
  if(NOT made)
    set_property(GLOBAL PROPERTY qex_program_icon_${design} TRUE)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/program_icons
      COMMAND ${QEX_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/make_icon.py ${design} ${icon}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_icon.py
      COMMENT "Drawing the ${design} icon"
      VERBATIM)
    add_custom_target(qex_${design}_icon DEPENDS ${icon})
  endif()
  file(WRITE ${script} "1 ICON \"${icon}\"\n")
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${icon})
  target_sources(${target} PRIVATE ${script})
  add_dependencies(${target} qex_${design}_icon)
endfunction()
