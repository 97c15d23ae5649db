# wv_add_program_folder(<target> FOLDER <name> FILES <file>... DEPENDS <target>...)
# A ready program folder <build>/<name>: the files a program needs to start (the program, the
# libraries it loads, its language files), copied there again whenever they change. Only the
# x86_64 build makes them, since only it runs here; scripts/run starts programs from copies.
function(wv_add_program_folder target)
  if(NOT WV_ARCH STREQUAL "x86_64")
    return()
  endif()
  cmake_parse_arguments(P "" "FOLDER" "FILES;DEPENDS" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/${P_FOLDER})
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${P_FILES} ${folder}
    VERBATIM)
  add_dependencies(${target} ${P_DEPENDS})
endfunction()
