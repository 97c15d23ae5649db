#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace wvpicture {

// Decodes JPEG pictures with libjpeg straight into a 32-bit top-down DIB section, which GDI and
// GDI+ can then draw on and from. The section is kept and only re-made when the size changes.
// The work of one decode is bounded whatever the data claims: pictures larger than any camera
// sends, pictures of more scans than any encoder writes and pictures with damaged coded data
// are refused.
class JpegDibDecoder {
 public:
  JpegDibDecoder();
  ~JpegDibDecoder();
  JpegDibDecoder(const JpegDibDecoder&) = delete;
  JpegDibDecoder& operator=(const JpegDibDecoder&) = delete;

  // False for data that is not a whole, sound picture, or that claims a size or a number of
  // scans no camera sends.
  bool Decode(const uint8_t* data, size_t length);
  // Frees the bitmap; the next picture makes a new one.
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A memory DC with the bitmap selected: the on-screen text is drawn through it.
  HDC Dc() const { return dc_; }
  const BITMAPINFO& Info() const { return info_; }
  const void* Bits() const { return bits_; }

 private:
  struct State;
  bool EnsureBitmap(int width, int height);
  void FreeBitmap();

  std::unique_ptr<State> state_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
  BITMAPINFO info_{};
  int width_ = 0;
  int height_ = 0;
};

}  // namespace wvpicture
