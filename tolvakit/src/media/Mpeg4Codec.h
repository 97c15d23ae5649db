#pragma once
// MPEG-4 for recordings through the Video for Windows compressor installed for "MPG4": a fixed
// 512 kbit/s at 25 frames per second with a key frame every 100, from bottom-up 24-bit
// pictures. Without such a compressor recordings stay MJPG.
#include <windows.h>
#include <vfw.h>

#include <cstdint>

#include "LineBuffer.h"

namespace tolvakit {

class CMpeg4Codec {
 public:
  static constexpr int32_t kLargestInput = 921600;  // 640 x 480 x 3

  CMpeg4Codec();
  ~CMpeg4Codec();
  CMpeg4Codec(const CMpeg4Codec&) = delete;
  CMpeg4Codec& operator=(const CMpeg4Codec&) = delete;

  // 1 when a compressor for the fourcc (0: "MPG4") is open.
  int Open(DWORD fourcc);
  // 1 when compression has begun with these rates and the picture's format.
  int Begin(int32_t kbps, int32_t keyInterval, int32_t framesPerSecond, int32_t width, int32_t height,
            int32_t bitsPerPixel, DWORD compression);
  // 1 with the compressed frame in the outbox and *keyFrame set for a key frame, else 0.
  int Encode(const uint8_t* picture, int32_t pictureSize, bool* keyFrame);
  int End();
  void Close();
  // Writes the rate into the compressor's private state: 0, or -1.
  int SetEncDriverState(int32_t kbps, int32_t secondsPerKeyInterval, int32_t third);

  bool Begun() const { return begun_; }
  uint32_t EncodedFrames() const { return encodedFrames_; }
  const CLineBuffer& Outbox() const { return m_videoOutbox; }
  int32_t KeyBudget() const { return keyBudget_; }
  int32_t DeltaBudget() const { return deltaBudget_; }
  int32_t InputSize() const { return static_cast<int32_t>(input_.bV4SizeImage); }

 private:
  int Compress(const uint8_t* picture, int32_t size, uint8_t* output, int32_t capacity, int32_t* produced,
               bool* keyFrame);

  HIC m_hIC = nullptr;
  DWORD fourcc_;
  bool begun_ = false;
  uint32_t encodedFrames_ = 0;
  int32_t keyPosition_ = 0;
  int32_t kbps_ = 512;
  int32_t keyInterval_ = 0;
  int32_t keyBudget_ = 0;
  int32_t deltaBudget_ = 0;
  BITMAPV4HEADER input_{};
  BITMAPV4HEADER output_{};
  CLineBuffer m_videoInbox;
  CLineBuffer m_videoOutbox;
};

}  // namespace tolvakit
