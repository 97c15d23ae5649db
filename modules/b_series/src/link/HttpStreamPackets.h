#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StreamAssembly.h"

// The L cameras' two HTTP streams (live pictures with alarms; sound) carry packets of a 32-byte
// header and its data: the type at byte 4, the data length at 16 (signed, little-endian). No
// HTTP header comes first: the stream is read from its first byte.
namespace bseries {

constexpr size_t kStreamHeaderBytes = 32;
constexpr uint8_t kStreamPicture = 3;
constexpr uint8_t kStreamMotionAlarm = 32;

// Cuts a stream into packets. Every declared length is checked against what was received: a
// negative length, or a packet not yet whole, stops parsing until more arrives (or the buffer
// overflows and is emptied).
class StreamPacketAssembler {
 public:
  // What happens to a read that does not fit: dropped with the buffer emptied (the live
  // stream), or appended to an emptied buffer (the sound stream).
  enum class WhenFull { kDropRead, kEmptyFirst };

  StreamPacketAssembler(size_t capacity, WhenFull whenFull);
  // False when the read was dropped.
  bool Append(const uint8_t* data, size_t length);
  // Calls handle(header, data, length) for each whole packet and drops it.
  template <typename Handler>
  void Parse(Handler&& handle) {
    size_t length;
    while ((length = NextPacketLength()) != kNoPacket) {
      handle(buffer_.data(), buffer_.data() + kStreamHeaderBytes, length);
      Drop(kStreamHeaderBytes + length);
    }
  }
  size_t Buffered() const { return length_; }
  void Clear() { length_ = 0; }

 private:
  static constexpr size_t kNoPacket = static_cast<size_t>(-1);
  // The data length of the first packet when it is whole, else kNoPacket.
  size_t NextPacketLength() const;
  void Drop(size_t count);

  std::vector<uint8_t> buffer_;
  size_t length_ = 0;
  WhenFull whenFull_;
};

inline uint8_t StreamPacketType(const uint8_t* header) { return header[4]; }

// What a sound packet's header passes on with it: the 16-bit value at 6 (the camera's time
// stamp, units of 10 ms), the 32-bit values at 12 and 8, the byte at 4, and the data length.
AudioInfo StreamAudioInfo(const uint8_t* header, uint32_t length);

// Sent on the sound connection when the link stops: the command channel's "MO_O" stop header
// (op 6) and nine zero bytes, 32 in all.
std::vector<uint8_t> BuildStreamStopNotice();

}  // namespace bseries
