#pragma once
#include <cstdint>
#include <memory>

#include "PlaybackProtocol.h"

namespace replaydock {

// Reader error codes (never sent on the wire).
enum ReaderError : uint32_t {
  kReaderBadArgument = 0x80000001,  // also: a codec the server does not stream
  kReaderNoReader = 0x80000002,
  kReaderNoMemory = 0x80000003,
  kReaderNoTrailerPosition = 0x80000008,
  kReaderBeyondDuration = 0x8000000A,
  kReaderCannotOpen = 0x80000012,
  kReaderBadChunk = 0x80000013,
  kReaderBadAviHeader = 0x80000017
};

// A frame as it goes out on the wire: its header and payload. The payload lies in the
// reader's FrameBuffer, which keeps room for the header right in front of it, so a sender
// can put both out in one send.
struct MediaFrame {
  StreamFrameHeader header;
  uint8_t* payload = nullptr;  // header.length bytes
};

// One frame's storage, allocated once per reader and reused for every frame.
class FrameBuffer {
 public:
  // Room in front of the payload: the wire header and an audio prefix.
  static constexpr size_t kHeadroom = 32;

  // False when memory is short.
  bool Allocate(size_t payloadCapacity);
  uint8_t* Payload() { return storage_.get() + kHeadroom; }
  size_t Capacity() const { return capacity_; }

  // Writes the frame's header right in front of its payload and returns where the frame's
  // wire bytes begin (sizeof(StreamFrameHeader) + header.length bytes).
  static uint8_t* PlaceHeader(const MediaFrame& frame);

 private:
  std::unique_ptr<uint8_t[]> storage_;
  size_t capacity_ = 0;
};

}  // namespace replaydock
