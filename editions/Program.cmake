# One program of an edition, built from the one main source.
function(quelo_program name edition icon)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/editions/Main.cpp)
  target_compile_definitions(${name} PRIVATE QUELO_EDITION=${edition} QUELO_ICON=${icon})
  target_link_libraries(${name} PRIVATE gui_home)
endfunction()
