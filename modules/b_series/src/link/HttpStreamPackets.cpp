/*
 * Turns a byte stream into packets of a 32-byte header plus data, and builds the stop notice.
 * Append gathers reads in a fixed buffer, NextPacketLength tells whether the first packet is
 * whole, and Drop moves the rest to the front.
 */
#include "HttpStreamPackets.h"

#include <cstring>

#include "LinkPackets.h"

namespace bseries {

namespace {
constexpr size_t kTypeAt = 4;
constexpr size_t kLengthAt = 16;
constexpr uint16_t kStopOp = 6;
}  // namespace

StreamPacketAssembler::StreamPacketAssembler(size_t capacity, WhenFull whenFull)
    : buffer_(capacity), whenFull_(whenFull) {}

bool StreamPacketAssembler::Append(const uint8_t* data, size_t length) {
  if (length > buffer_.size()) {
    length_ = 0;
    return false;
  }
  // Exactly full counts as not fitting: with 8192 bytes of room, 8000 held and 192 new empties the
  // buffer.
  if (length_ + length >= buffer_.size()) {
    length_ = 0;
    if (whenFull_ == WhenFull::kDropRead) return false;
  }
  std::memcpy(buffer_.data() + length_, data, length);
  length_ += length;
  return true;
}

size_t StreamPacketAssembler::NextPacketLength() const {
  if (length_ < kStreamHeaderBytes) return kNoPacket;
  const int32_t declared = static_cast<int32_t>(ReadU32(&buffer_[kLengthAt]));
  if (declared < 0) return kNoPacket;
  const size_t length = static_cast<size_t>(declared);
  // Subtracting is safe after the header check above and cannot overflow: 40 bytes held leave 8
  // for data, so a declared 9 waits.
  if (length_ - kStreamHeaderBytes < length) return kNoPacket;
  return length;
}

void StreamPacketAssembler::Drop(size_t count) {
  if (count >= length_) {
    length_ = 0;
    return;
  }
  std::memmove(buffer_.data(), buffer_.data() + count, length_ - count);
  length_ -= count;
}

AudioInfo StreamAudioInfo(const uint8_t* header, uint32_t length) {
  return AudioInfo{ReadU16(header + 6), ReadU32(header + 12), ReadU32(header + 8), header[kTypeAt], length, 0};
}

std::vector<uint8_t> BuildStreamStopNotice() {
  std::vector<uint8_t> notice = BuildCommand(kStopOp);
  notice.resize(kStreamHeaderBytes, 0);
  return notice;
}

}  // namespace bseries
