#pragma once
// The two library-level JPEG operations of a camera's decoder: decoding into a bottom-up
// blue-green-red picture, and a lossless flip in the DCT domain. One decompressor is kept
// between frames.
#include <cstdint>
#include <memory>

namespace tolvakit {

class CJpgDecEx {
 public:
  CJpgDecEx();
  ~CJpgDecEx();
  CJpgDecEx(const CJpgDecEx&) = delete;
  CJpgDecEx& operator=(const CJpgDecEx&) = delete;

  // Decodes into picture (rows of width * 3 bytes, bottom row first). width and height pass the
  // expected size in (the area must hold it) and the picture's size out. 1, or 0 for a missing
  // or too small area, an empty JPEG, a grey-scale one, a picture larger than the area, or a
  // library error.
  int Decode(const uint8_t* jpeg, int32_t length, uint8_t* picture, int32_t areaSize, int32_t* width,
             int32_t* height);

  // Flips horizontally, vertically or (both) by 180 degrees without loss, keeping the JPEG's
  // markers. outputSize passes the area's size in and the bytes produced out. The mirrored
  // length, 0 when neither flag is set, -1 on a library error or a size that is no whole number
  // of coding units along the flip.
  static int32_t Mirror(const uint8_t* jpeg, int32_t length, uint8_t* output, int32_t* outputSize, int horizontal,
                        int vertical);

 private:
  struct Decompressor;
  std::unique_ptr<Decompressor> decompressor_;
};

}  // namespace tolvakit
