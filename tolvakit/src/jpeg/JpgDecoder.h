#pragma once
// A camera's JPEG decoder: checks each frame, mirrors it losslessly when the camera asks for
// software mirroring, and decodes it into a bottom-up 24-bit blue-green-red picture.
#include <cstdint>

#include "JpgDecEx.h"
#include "LineBuffer.h"

namespace tolvakit {

class CJpgDecoder {
 public:
  // The decode area: pictures of more than 640 x 480 pixels are refused.
  static constexpr int32_t kMinDecodeBuffer = 921600;
  static constexpr int32_t kLargestFrame = 1048576;
  static constexpr int32_t kLargestSide = 2048;

  // width and height pass the size the stream announced in and the picture's size out.
  // 0 with the picture in the outbox, or -1 (the outbox is then empty).
  int Decode(int32_t* width, int32_t* height, const uint8_t* jpeg, int32_t length);
  const CLineBuffer& GetOutbox() const { return m_outbox; }
  int SetMirror(int horizontal, int vertical);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  int DoMirror(const uint8_t* jpeg, int32_t length, int32_t width, int32_t height);

  CLineBuffer m_outbox;
  CLineBuffer m_mirrorBuffer;
  CJpgDecEx library_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int horizontal_ = 0;
  int vertical_ = 0;
};

}  // namespace tolvakit
