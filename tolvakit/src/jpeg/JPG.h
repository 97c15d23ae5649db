#pragma once
// Encodes a bottom-up 24-bit blue-green-red picture into a JPEG in memory (snapshots, and
// recordings without an MPEG-4 compressor).
#include <cstdint>
#include <memory>

#include "LineBuffer.h"

namespace tolvakit {

class CJPG {
 public:
  CJPG();
  ~CJPG();
  CJPG(const CJPG&) = delete;
  CJPG& operator=(const CJPG&) = delete;

  // 0 with the JPEG in the outbox (upright), or -1 when the size is not width * height * 3, the
  // JPEG does not fit that many bytes, or the library fails.
  int Encode(const uint8_t* picture, int32_t pictureSize, int32_t width, int32_t height, int quality);
  const CLineBuffer& Outbox() const { return m_videoOutbox; }
  // Gives the outbox's memory back (recording stopped).
  void Release() { m_videoOutbox.Release(); }

 private:
  struct Compressor;
  CLineBuffer m_videoOutbox;
  std::unique_ptr<Compressor> compressor_;
};

}  // namespace tolvakit
