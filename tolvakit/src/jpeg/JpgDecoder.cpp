/*
 * Takes one frame through size checks, an optional lossless mirror into m_mirrorBuffer, and
 * decoding straight into the free space of m_outbox. Both buffers follow the same pattern: Reset
 * for room, let the library write at FreeStart, then commit the bytes with WriteNull. The mirror
 * flags persist between frames, and width_ and height_ change only after a successful decode.
 */
#include "JpgDecoder.h"

#include <algorithm>

#include "LogSink.h"

namespace tolvakit {

namespace {

// Keeps the low 32 bits of the address, to suit the %x in the log lines.
unsigned AddressText(const void* pointer) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

int CJpgDecoder::SetMirror(int horizontal, int vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
  return 0;
}

int CJpgDecoder::Decode(int32_t* width, int32_t* height, const uint8_t* jpeg, int32_t length) {
  if (!width || !height) return -1;
  if (*width < 1 || *width > kLargestSide || *height < 1 || *height > kLargestSide) {
    TK_LOG(kLogFailure, "jpg size too big,width=%d,height=%d,skip decode", *width, *height);
    return -1;
  }
  if (!jpeg || length > kLargestFrame) {
    TK_LOG(kLogFailure, "jpg frame maybe error,pFrame=0x%x,cbFrame=%d,skip decode", AddressText(jpeg), length);
    return -1;
  }
  if (horizontal_ || vertical_) {
    if (DoMirror(jpeg, length, *width, *height) != 0) {
      TK_LOG(kLogFailure, "DoMirror fail");
      return -1;
    }
    // From here the frame is the mirrored copy, which stays valid until the next DoMirror resets
    // the buffer.
    jpeg = m_mirrorBuffer.Data();
    length = m_mirrorBuffer.Length();
  }
  if (m_outbox.Reset(kMinDecodeBuffer) != 0) return -1;
  if (m_outbox.FreeSize() < kMinDecodeBuffer) {
    TK_LOG(kLogFailure, "jpg decode buf to small,cbFree=%d,minDecodeBuf=%d", m_outbox.FreeSize(), kMinDecodeBuffer);
    return -1;
  }
  const int32_t announcedWidth = *width, announcedHeight = *height;
  if (!library_.Decode(jpeg, length, m_outbox.FreeStart(), m_outbox.FreeSize(), width, height)) return -1;
  if (*width != announcedWidth || *height != announcedHeight)
    TK_LOG(kLogNotice, "CJpgDecEx::Decode detect size change from CSize(%d,%d) to CSize(%d,%d)", announcedWidth,
           announcedHeight, *width, *height);
  // Cannot overflow: the library has already refused pictures larger than the free space.
  const int32_t bytes = *width * *height * 3;
  if (m_outbox.WriteNull(bytes) != 0) {
    TK_LOG(kLogFailure, "CJpgDecoder m_outbox WriteNull fail,bytes=%d", bytes);
    return -1;
  }
  width_ = *width;
  height_ = *height;
  return 0;
}

int CJpgDecoder::DoMirror(const uint8_t* jpeg, int32_t length, int32_t width, int32_t height) {
  if (!horizontal_ && !vertical_) return -1;
  // 640 x 480 gives 614400 bytes, while 352 x 288 gives 202752 and is raised to 524288. The side
  // limit in Decode keeps the product at 8388608 or less.
  const int32_t required = std::max(width * height * 2, 524288);
  if (m_mirrorBuffer.Reset(required) != 0) return -1;
  if (m_mirrorBuffer.FreeSize() < required || !m_mirrorBuffer.FreeStart()) {
    TK_LOG(kLogFailure, "jpg mirror buf to small,cbFree=%d,minDecodeBuf=%d,pJpgBufMirror=0x%x", m_mirrorBuffer.FreeSize(),
           required, AddressText(m_mirrorBuffer.FreeStart()));
    return -1;
  }
  int32_t size = m_mirrorBuffer.FreeSize();
  const int32_t produced = CJpgDecEx::Mirror(jpeg, length, m_mirrorBuffer.FreeStart(), &size, horizontal_, vertical_);
  if (produced <= 0) return -1;
  // Also catches a mirrored JPEG larger than the buffer, because produced counts the bytes that
  // did not fit and WriteNull then refuses the commit.
  if (m_mirrorBuffer.WriteNull(produced) != 0) {
    TK_LOG(kLogFailure, "CJpgDecoder m_mirrorBuffer WriteNull fail,cbJpgFileLen=%d", produced);
    return -1;
  }
  return 0;
}

}  // namespace tolvakit
