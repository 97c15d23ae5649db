#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts the bytes of the camera's two channels into packets. Every length the camera declares is
// checked against the bytes actually received before anything is read.
namespace bseries {

// What the video-channel packet says about a picture: three values the module passes on
// without reading them, and the picture's length.
struct FrameInfo {
  uint32_t value23;
  uint32_t value27;
  uint32_t value31;
  uint32_t length;
};
static_assert(sizeof(FrameInfo) == 16, "frame info");

struct AudioInfo {
  uint32_t value23;
  uint32_t value27;
  uint32_t value31;
  uint32_t value35;
  uint32_t length;
  uint32_t reserved;
};
static_assert(sizeof(AudioInfo) == 24, "audio info");

class VideoPacketSink {
 public:
  virtual ~VideoPacketSink() = default;
  virtual void OnPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) = 0;
  virtual void OnAudio(const uint8_t* data, const AudioInfo& info) = 0;
};

// The video channel's assembly buffer (1 MiB). A packet is handled once the next packet's
// "MO_V" has arrived, since only that marks where it ends.
class VideoAssembler {
 public:
  static constexpr size_t kCapacity = 1048576;
  static constexpr size_t kPictureHeaderBytes = 36;
  static constexpr size_t kAudioHeaderBytes = 40;
  static constexpr size_t kLargestPicture = 1048576;

  VideoAssembler();
  // False when the read would not fit: the buffer is emptied and the read dropped.
  bool Append(const uint8_t* data, size_t length);
  void Parse(VideoPacketSink& sink);
  size_t Buffered() const { return length_; }
  void Clear() {
    length_ = 0;
    searchFrom_ = 0;
  }

 private:
  void Drop(size_t count);
  void Handle(const uint8_t* packet, size_t length, VideoPacketSink& sink);

  std::vector<uint8_t> buffer_;
  size_t length_ = 0;
  // Where the search for the next header goes on: a picture comes in several reads, and the
  // bytes searched after an earlier read hold no header.
  size_t searchFrom_ = 0;
};

// A picture's data ends at its JPEG end marker when one lies within its last 16 bytes.
size_t TrimToJpegEnd(const uint8_t* data, size_t length);

class CommandPacketSink {
 public:
  virtual ~CommandPacketSink() = default;
  // A reply to one of the module's requests; ticket is set only for an accepted video open.
  virtual void OnReply(uint16_t op, uint16_t status, uint32_t ticket) = 0;
  virtual void OnAlarm(uint8_t kind) = 0;
};

// The command channel's assembly buffer (8 KiB).
class CommandAssembler {
 public:
  static constexpr size_t kCapacity = 8192;

  CommandAssembler();
  // A read that would not fit empties the buffer first.
  void Append(const uint8_t* data, size_t length);
  void Parse(CommandPacketSink& sink);
  size_t Buffered() const { return length_; }
  void Clear() { length_ = 0; }

 private:
  void Drop(size_t count);
  static void Handle(const uint8_t* packet, size_t length, CommandPacketSink& sink);

  std::vector<uint8_t> buffer_;
  size_t length_ = 0;
};

}  // namespace bseries
