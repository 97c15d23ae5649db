#pragma once
// libjpeg's plumbing for the SDK's wrappers: an error exit that jumps back into the wrapper
// (libjpeg's own ends the process), silenced warnings, and a destination that writes into a
// caller-owned area. Frames between setjmp and the library calls must own nothing with a
// destructor: the jump skips them.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace tolvakit {

struct JpegTrap {
  jpeg_error_mgr manager;  // first, so the library's error pointer is the trap's address
  std::jmp_buf jump;
};

// Sets up the trap's manager; the caller then does setjmp(trap->jump) before any library call.
jpeg_error_mgr* ArmJpegTrap(JpegTrap* trap);

// Compressed bytes go into area[0, capacity); what does not fit is counted but dropped. At the
// end of compression *size holds every byte produced, fitting or not; a null size is a library
// error.
struct AreaDestination {
  jpeg_destination_mgr manager;  // first, so the library's destination pointer is this address
  uint8_t* area;
  size_t capacity;
  unsigned long* size;
  size_t spilled;
  bool overflowing;
  JOCTET spill[4096];
};

void UseAreaDestination(j_compress_ptr info, AreaDestination* destination, uint8_t* area, unsigned long* size);

}  // namespace tolvakit
