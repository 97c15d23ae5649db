/*
 * Turns a packed bitmap into the bytes of a BMP file by putting a file header in front of it. The
 * pixel offset is worked out and checked first, and an offset of 0 stops the building.
 */
#include "playback/PackedDibFile.h"

#include <windows.h>

#include <cstring>

namespace packed_dib {

namespace {
constexpr uint32_t kFileHeaderSize = 14;
}

uint32_t PixelOffset(const uint8_t* dib, size_t size) {
  if (!dib || size < sizeof(BITMAPINFOHEADER) || size > kLargestImage) return 0;
  BITMAPINFOHEADER header;
  // Copied out because the bytes need not be aligned for the structure.
  std::memcpy(&header, dib, sizeof header);
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) return 0;
  size_t extra = 0;
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) {
    extra = 3 * sizeof(DWORD);  // the masks follow a plain header
  }
  if (header.biBitCount <= 8) {
    // Zero colours used means a full table: 8 bits give 256 entries of 4 bytes, so the pixels
    // start at 14 + 40 + 1024 = 1078.
    const size_t colours = header.biClrUsed ? header.biClrUsed : (size_t{1} << header.biBitCount);
    if (colours > 256) return 0;
    extra += colours * sizeof(RGBQUAD);
  } else if (header.biClrUsed <= 256) {
    extra += header.biClrUsed * sizeof(RGBQUAD);
  } else {
    return 0;
  }
  const size_t offset = kFileHeaderSize + header.biSize + extra;
  // Header, masks and table must fit inside the given bytes.
  if (offset > kFileHeaderSize + size) return 0;
  return static_cast<uint32_t>(offset);
}

std::vector<uint8_t> MakeFile(const uint8_t* dib, size_t size) {
  const uint32_t offset = PixelOffset(dib, size);
  if (offset == 0) return {};
  BITMAPFILEHEADER fileHeader = {};
  static_assert(sizeof(BITMAPFILEHEADER) == kFileHeaderSize, "BMP file header is 14 bytes");
  fileHeader.bfType = 0x4D42;  // "BM"
  fileHeader.bfSize = static_cast<DWORD>(kFileHeaderSize + size);
  fileHeader.bfOffBits = offset;
  std::vector<uint8_t> file(kFileHeaderSize + size);
  std::memcpy(file.data(), &fileHeader, kFileHeaderSize);
  std::memcpy(file.data() + kFileHeaderSize, dib, size);
  return file;
}

}  // namespace packed_dib
