# Fuzz targets: libFuzzer programs built natively with Debian's clang, with the address and
# undefined-behaviour sanitizers, from a deliverable's portable sources. The x86_64 build
# builds them as a project of their own and CTest runs each for a bounded time (label "fuzz"),
# one at a time on one of its slots, beside the Wine tests, so they never take several cores
# from timing-sensitive tests at once; a crash or a sanitizer report fails the run.
include(ExternalProject)

set(WV_FUZZ_SECONDS 30 CACHE STRING "How long CTest runs each fuzz target")

# wv_add_fuzzers(<name> SOURCE_DIR <native project> TARGETS <program>...)
# The project builds each program and writes the seeds of each into seeds/<program without
# its "fuzz_" prefix>/ of its build folder.
function(wv_add_fuzzers name)
  if(NOT WV_TESTS)
    return()
  endif()
  cmake_parse_arguments(F "" "SOURCE_DIR" "TARGETS" ${ARGN})
  set(bin ${CMAKE_BINARY_DIR}/fuzz/${name})
  ExternalProject_Add(${name}_fuzzers
    SOURCE_DIR ${F_SOURCE_DIR}
    BINARY_DIR ${bin}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
               -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD OFF)
  foreach(target IN LISTS F_TARGETS)
    string(REGEX REPLACE "^fuzz_" "" seeds ${target})
    add_test(NAME ${target}
      COMMAND sh ${PROJECT_SOURCE_DIR}/testing/host/run-fuzzer ${bin}/${target} ${bin}/seeds/${seeds}
              ${WV_FUZZ_SECONDS})
    set_tests_properties(${target} PROPERTIES LABELS fuzz RESOURCE_LOCK fuzzing)
  endforeach()
endfunction()
