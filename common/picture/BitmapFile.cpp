/*
 * Builds a complete BMP in memory, headers first and then the rows, and passes it to one write
 * that replaces the target file. On the way the rows are reversed and lose the fourth byte of each
 * pixel. A write that fails or falls short is followed by deleting the file.
 */
#include "BitmapFile.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "text/WideText.h"

namespace wvpicture {

using wvtext::WideFromUtf8;

bool WriteWholeFile(const std::string& path, const void* data, size_t length) {
  const std::wstring wide = WideFromUtf8(path);
  // WriteFile takes a 32-bit count; the bound keeps the cast below from cutting the length.
  if (wide.empty() || length > 0x7FFFFFFF) return false;
  // An existing file is emptied here, so its old content is lost even if the write then fails.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr) && written == length;
  CloseHandle(file);
  if (!ok) DeleteFileW(wide.c_str());
  return ok;
}

bool WriteBitmapFile(const std::string& path, int width, int height, const uint8_t* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return false;
  // BMP rows are padded to a multiple of four bytes: width 5 gives 15, and (15 + 3) & ~3 is 16.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  const size_t imageBytes = rowBytes * static_cast<size_t>(height);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + imageBytes);
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom row first
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(imageBytes);

  // The zero fill also supplies the padding bytes, which the copy loop skips.
  std::vector<uint8_t> bytes(file.bfOffBits + imageBytes, 0);
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
  uint8_t* image = bytes.data() + file.bfOffBits;
  for (int y = 0; y < height; ++y) {
    const uint8_t* source = pixels + static_cast<size_t>(height - 1 - y) * width * 4;
    uint8_t* target = image + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      target[x * 3 + 0] = source[x * 4 + 0];
      target[x * 3 + 1] = source[x * 4 + 1];
      target[x * 3 + 2] = source[x * 4 + 2];
    }
  }
  return WriteWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace wvpicture
