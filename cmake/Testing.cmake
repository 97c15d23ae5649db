# Tests are built and run for the x86_64 target only (under Wine, through the emulator): the
# i686 target cannot run here, so it builds the deliverables alone.
if(WV_ARCH STREQUAL "x86_64")
  set(WV_TESTS ON)
else()
  set(WV_TESTS OFF)
endif()

enable_testing()
include(GoogleTest)

# Test folders (tests, fakes, benchmarks) join the build only where tests are built.
macro(wv_add_test_subdirectory dir)
  if(WV_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# wv_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK <name>] [PROCESSORS <n>]
#             [RUN_SERIAL] [FIXTURES_REQUIRED <name>] [TIMEOUT <seconds>])
# RESOURCE_LOCK: tests that share one fixed resource (e.g. a fixed port) never run at once.
# FIXTURES_REQUIRED: a set-up test (FIXTURES_SETUP) that runs first, e.g. one that links a drive.
# PROCESSORS: a heavy test takes n of ctest's parallel slots, so it does not race for the CPU.
# TIMEOUT: a longer bound than the test command's for a test that is slow by nature (e.g. tens
# of thousands of repaints), so a busy machine does not cut it off.
# RUN_SERIAL: the test runs alone, e.g. one that keeps Wine's server (one process that every
# test program of the run shares) as busy as all the others together.
function(wv_add_test name)
  if(NOT WV_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "RUN_SERIAL" "RESOURCE_LOCK;PROCESSORS;FIXTURES_REQUIRED;TIMEOUT"
                        "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gtest_main GTest::gmock)
  # Test code itself needs no optimising, and the heavy test headers compile much faster so.
  target_compile_options(${name} PRIVATE -O0)
  set(properties "")
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(T_PROCESSORS)
    list(APPEND properties PROCESSORS ${T_PROCESSORS})
  endif()
  if(T_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(T_FIXTURES_REQUIRED)
    list(APPEND properties FIXTURES_REQUIRED ${T_FIXTURES_REQUIRED})
  endif()
  if(T_TIMEOUT)
    list(APPEND properties TIMEOUT ${T_TIMEOUT})
  endif()
  set(properties_keyword "")
  if(properties)
    set(properties_keyword PROPERTIES)
  endif()
  # Listing the tests starts the program under Wine, which takes far longer than the default
  # five seconds on a busy machine (the first start of a prefix even more).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    ${properties_keyword} ${properties})
endfunction()

# wv_add_host_test(<name> COMMAND ...): a test run on the Linux host, e.g. a script that has
# Wine run a program and then checks the files it wrote with Linux tools (ffprobe, identify).
# It sees the test command's environment (WINEPREFIX, DISPLAY); scripts/wine-run runs programs.
function(wv_add_host_test name)
  if(NOT WV_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
endfunction()
