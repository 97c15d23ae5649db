#pragma once
// A BMP file from a packed device-independent bitmap (header, colour masks or table, pixels),
// as a video renderer hands out its current picture.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace packed_dib {

// Images larger than this are refused before anything is allocated for them.
constexpr size_t kLargestImage = 64u * 1024u * 1024u;

// Where the pixels start behind the 14-byte file header; 0 for a header that makes no sense.
uint32_t PixelOffset(const uint8_t* dib, size_t size);

// The file's bytes (file header, then the bitmap), or empty for a malformed bitmap.
std::vector<uint8_t> MakeFile(const uint8_t* dib, size_t size);

}  // namespace packed_dib
