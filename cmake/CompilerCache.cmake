# Compiles go through ccache when it is installed. Paths are taken relative to the checkout and
# the build folder is left out of the key, so several checkouts on one machine share what they
# compiled: a rebase that touches many files rebuilds only the ones whose text changed.
find_program(WV_CCACHE ccache)
if(WV_CCACHE)
  set(wv_ccache_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 ${WV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${wv_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${wv_ccache_launcher})
endif()
