# libjpeg-turbo (v8 API) and its lossless-transform helper, cross-built by scripts/setup-deps.
if(NOT WV_JPEG_ROOT OR NOT EXISTS ${WV_JPEG_ROOT}/lib/libjpeg.a)
  message(FATAL_ERROR "WV_JPEG_ROOT must name the cross-built libjpeg (run scripts/setup-deps)")
endif()
add_library(jpeg STATIC IMPORTED GLOBAL)
set_target_properties(jpeg PROPERTIES
  IMPORTED_LOCATION ${WV_JPEG_ROOT}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${WV_JPEG_ROOT}/include)
add_library(jpeg_transupp STATIC IMPORTED GLOBAL)
set_target_properties(jpeg_transupp PROPERTIES
  IMPORTED_LOCATION ${WV_JPEG_ROOT}/lib/libtransupp.a
  INTERFACE_LINK_LIBRARIES jpeg)

# GoogleTest from Debian's sources, built with the same toolchain.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
