# Tests are built for both targets and run (x86_64 only) under Wine through the emulator.
enable_testing()
include(GoogleTest)

# wv_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
function(wv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gtest_main GTest::gmock)
  if(WV_ARCH STREQUAL "x86_64")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
