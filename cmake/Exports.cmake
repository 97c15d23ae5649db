# Fails the build when a DLL's export table does not hold exactly the names of its .def file.
function(wv_check_exports target def_file)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:${target}> -DDEF=${def_file}
            -DOBJDUMP=${WV_TOOL_PREFIX}-objdump -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake
    VERBATIM)
endfunction()
