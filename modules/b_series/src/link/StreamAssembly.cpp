/*
 * Collects raw reads from the camera's two channels and hands whole packets to a sink. For both
 * channels the caller appends a read and then calls Parse, which skips to a tag, checks the
 * lengths, calls the sink and moves the remaining bytes to the front. The video side ends a packet
 * at the next tag, the command side at its declared length. Pointers given to a sink lead into the
 * assembly buffer, so they hold only during the call.
 */
#include "StreamAssembly.h"

#include <cstring>

#include "LinkPackets.h"

namespace bseries {

namespace {
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr uint16_t kVideoOpPicture = 1;
constexpr uint16_t kVideoOpAudio = 2;
constexpr size_t kEndMarkerWindow = 16;
}  // namespace

size_t TrimToJpegEnd(const uint8_t* data, size_t length) {
  const size_t lowest = length > kEndMarkerWindow ? length - kEndMarkerWindow : 1;
  // Walks back from the last byte: with length 100, i runs from 99 to 84, and an FF D9 at 97 and
  // 98 gives 99. Starting no lower than 1 keeps i - 1 inside the data, and a length of 0 skips the
  // loop.
  for (size_t i = length; i-- > lowest;)
    if (data[i] == 0xD9 && data[i - 1] == 0xFF) return i + 1;
  return length;
}

VideoAssembler::VideoAssembler() : buffer_(kCapacity) {}

bool VideoAssembler::Append(const uint8_t* data, size_t length) {
  if (length_ + length >= kCapacity) {
    Clear();
    return false;
  }
  std::memcpy(buffer_.data() + length_, data, length);
  length_ += length;
  return true;
}

void VideoAssembler::Drop(size_t count) {
  // searchFrom_ counts from the buffer's front, so it means nothing once bytes are removed there.
  if (count > 0) searchFrom_ = 0;
  if (count >= length_) {
    length_ = 0;
    return;
  }
  std::memmove(buffer_.data(), buffer_.data() + count, length_ - count);
  length_ -= count;
}

void VideoAssembler::Parse(VideoPacketSink& sink) {
  while (length_ > 0) {
    const size_t start = FindTag(buffer_.data(), length_, 0, kVideoTag);
    if (start == kNone) return;
    Drop(start);
    if (length_ < kPictureHeaderBytes) return;
    // The sum is 64 bits wide so that a huge declared length cannot wrap round to a small one.
    const uint64_t declaredEnd = kHeaderBytes + static_cast<uint64_t>(ReadU32(&buffer_[kPayloadLengthAt]));
    const size_t from = searchFrom_ > kPictureHeaderBytes ? searchFrom_ : kPictureHeaderBytes;
    const size_t next = FindTag(buffer_.data(), length_, from, kVideoTag);
    if (next == kNone) {
      // A header that declares more than the buffer can ever hold is not a packet.
      if (declaredEnd > kCapacity) {
        Drop(4);
        continue;
      }
      // The last three bytes may be the start of a header that the next read completes.
      searchFrom_ = length_ - 3;
      return;
    }
    // The next header already arrived: a packet that claims to run past it is dropped.
    if (declaredEnd <= next) Handle(buffer_.data(), next, sink);
    Drop(next);
  }
}

void VideoAssembler::Handle(const uint8_t* packet, size_t length, VideoPacketSink& sink) {
  const uint16_t op = ReadU16(packet + kOpAt);
  if (op == kVideoOpPicture) {
    const uint32_t dataLength = ReadU32(packet + 32);
    // The size limit is tested first, which keeps the sum after it from overflowing.
    if (dataLength > kLargestPicture || kPictureHeaderBytes + dataLength > length) return;
    const uint8_t* jpeg = packet + kPictureHeaderBytes;
    const size_t trimmed = TrimToJpegEnd(jpeg, dataLength);
    const FrameInfo info{ReadU32(packet + 23), ReadU32(packet + 27), packet[31], static_cast<uint32_t>(trimmed)};
    sink.OnPicture(jpeg, trimmed, info);
  } else if (op == kVideoOpAudio) {
    // Parse vouches for only 36 bytes, while the audio fields read below reach up to byte 39.
    if (length < kAudioHeaderBytes) return;
    const uint32_t dataLength = ReadU32(packet + 36);
    if (kAudioHeaderBytes + static_cast<uint64_t>(dataLength) > length) return;
    const AudioInfo info{ReadU32(packet + 23), ReadU32(packet + 27), ReadU32(packet + 31), packet[35], dataLength, 0};
    sink.OnAudio(packet + kAudioHeaderBytes, info);
  }
}

CommandAssembler::CommandAssembler() : buffer_(kCapacity) {}

void CommandAssembler::Append(const uint8_t* data, size_t length) {
  if (length > kCapacity) return;
  // The older bytes give way and the new read is kept, unlike on the video channel, where both go.
  if (length_ + length > kCapacity) length_ = 0;
  std::memcpy(buffer_.data() + length_, data, length);
  length_ += length;
}

void CommandAssembler::Drop(size_t count) {
  if (count >= length_) {
    length_ = 0;
    return;
  }
  std::memmove(buffer_.data(), buffer_.data() + count, length_ - count);
  length_ -= count;
}

void CommandAssembler::Parse(CommandPacketSink& sink) {
  while (length_ > 0) {
    const size_t start = FindTag(buffer_.data(), length_, 0, kCommandTag);
    if (start == kNone) return;
    Drop(start);
    if (length_ < kHeaderBytes) return;
    const uint64_t packetLength = kHeaderBytes + static_cast<uint64_t>(ReadU32(&buffer_[kPayloadLengthAt]));
    if (packetLength > kCapacity) {  // can never be complete: look for the next header
      Drop(4);
      continue;
    }
    // An incomplete packet stays at the front until later reads fill it: a payload length of 2
    // needs 25 bytes.
    if (length_ < packetLength) return;
    Handle(buffer_.data(), static_cast<size_t>(packetLength), sink);
    Drop(static_cast<size_t>(packetLength));
  }
}

void CommandAssembler::Handle(const uint8_t* packet, size_t length, CommandPacketSink& sink) {
  const uint16_t op = ReadU16(packet + kOpAt);
  // Cannot wrap, since Parse passes the header size plus the declared payload.
  const size_t payload = length - kHeaderBytes;
  const uint8_t* body = packet + kHeaderBytes;
  switch (op) {
    case kReplyLoginStart:
    case kReplyCredentials:
    case kReplyListenOn:
    case kReplyTalkOn:
      if (payload >= 2) sink.OnReply(op, ReadU16(body), 0);
      break;
    case kReplyOpenVideo: {
      if (payload < 2) break;
      const uint16_t status = ReadU16(body);
      // A refusal needs only the two status bytes. An acceptance is reported only when the four
      // ticket bytes are there too.
      if (status != 0) sink.OnReply(op, status, 0);
      else if (payload >= 6) sink.OnReply(op, status, ReadU32(body + 2));
      break;
    }
    case kNotifyAlarm:
      if (payload >= 1) sink.OnAlarm(body[0]);
      break;
    default:
      break;
  }
}

}  // namespace bseries
