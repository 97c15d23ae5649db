#pragma once
#include <cstdint>
#include <string>

namespace wvpicture {

// Writes 32-bit top-down pixels (blue, green, red, unused) as a 24-bit bottom-up BMP file.
bool WriteBitmapFile(const std::string& path, int width, int height, const uint8_t* pixels);

// Writes bytes to a file, replacing it. Paths are UTF-8.
bool WriteWholeFile(const std::string& path, const void* data, size_t length);

}  // namespace wvpicture
