# Tests are built for both targets and run (x86_64 only) under Wine through the emulator.
enable_testing()
include(GoogleTest)

# wv_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK <name>])
# RESOURCE_LOCK: tests that share one fixed resource (e.g. a fixed port) never run at once.
function(wv_add_test name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gtest_main GTest::gmock)
  if(WV_ARCH STREQUAL "x86_64")
    set(properties "")
    if(T_LABELS)
      list(APPEND properties LABELS "${T_LABELS}")
    endif()
    if(T_RESOURCE_LOCK)
      list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    set(properties_keyword "")
    if(properties)
      set(properties_keyword PROPERTIES)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      ${properties_keyword} ${properties})
  endif()
endfunction()

# wv_add_host_test(<name> COMMAND ...): a test run on the Linux host, e.g. a script that has
# Wine run a program and then checks the files it wrote with Linux tools (ffprobe, identify).
# It sees the test command's environment (WINEPREFIX, DISPLAY); scripts/wine-run runs programs.
function(wv_add_host_test name)
  cmake_parse_arguments(T "" "" "COMMAND;LABELS" ${ARGN})
  if(WV_ARCH STREQUAL "x86_64")
    add_test(NAME ${name} COMMAND ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
