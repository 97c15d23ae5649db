#pragma once
#include <cstddef>
#include <cstdint>

namespace wvpicture {

// Reads a JPEG picture's size from its header alone (no decoding). False for data whose header
// libjpeg cannot read; width and height are left untouched then.
bool ReadJpegSize(const uint8_t* data, size_t length, int* width, int* height);

}  // namespace wvpicture
