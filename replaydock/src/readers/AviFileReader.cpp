/*
 * Turns an AVI file of one fixed chunk layout into timed stream frames. Open reads the headers in
 * file order, then the index behind the chunk data if the list size is not zero, and finally
 * returns to the first chunk. From there NextFrame walks chunk by chunk through one shared buffer,
 * so a frame's payload lasts only until the next call. Timestamps are counted by two clocks rather
 * than read from the file, and SeekMs moves the file position and both clocks together.
 */
#include "AviFileReader.h"

#include <algorithm>
#include <cstring>

namespace replaydock {

namespace {

constexpr uint32_t kStreamHeaderSize = 56;
constexpr uint32_t kIndexEntrySize = 16;
constexpr size_t kKeyFramesMax = PB_INDEX_ENTRIES;
// Each audio chunk counts as this much time, whatever its length.
constexpr uint32_t kAudioClockStepMs = 20;

uint32_t U32At(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

bool IdIs(const uint8_t* bytes, const char* id) { return std::memcmp(bytes, id, 4) == 0; }

bool Skip(RecordFile& file, uint64_t bytes) {
  const uint64_t to = file.Position() + bytes;
  return to <= file.Size() && file.Seek(to);
}

}  // namespace

std::unique_ptr<AviFileReader> AviFileReader::Open(std::unique_ptr<RecordFile> file,
                                                   uint32_t* error) {
  if (!file) {
    *error = kReaderCannotOpen;
    return nullptr;
  }
  std::unique_ptr<AviFileReader> reader(new AviFileReader);
  reader->file_ = std::move(file);
  *error = reader->ReadHeaders();
  if (*error) return nullptr;
  if (!reader->buffer_.Allocate(PB_FRAME_PAYLOAD_MAX)) {
    *error = kReaderNoMemory;
    return nullptr;
  }
  return reader;
}

uint32_t AviFileReader::ReadHeaders() {
  RecordFile& in = *file_;
  uint8_t block[64];
  uint32_t size = 0;
  // RIFF header, "LIST" "hdrl" and the "avih" chunk header.
  if (!Skip(in, 32)) return kReaderBadAviHeader;
  if (!in.ReadExactly(block, 56)) return kReaderBadAviHeader;
  const uint32_t usPerFrame = U32At(block);
  if (usPerFrame == 0) return kReaderBadAviHeader;
  info_.width = U32At(block + 32);
  info_.height = U32At(block + 36);
  // "LIST" size "strl" "strh", then the video stream header.
  if (!Skip(in, 16) || !in.ReadExactly(&size, 4) || size != kStreamHeaderSize) {
    return kReaderBadAviHeader;
  }
  if (!in.ReadExactly(block, kStreamHeaderSize)) return kReaderBadAviHeader;
  if (!IdIs(block + 4, "x264")) return kReaderBadArgument;
  // Video "strf" (8 + 40) and the audio "LIST" size "strl" "strh".
  if (!Skip(in, 64) || !in.ReadExactly(&size, 4) || size != kStreamHeaderSize) {
    return kReaderBadAviHeader;
  }
  if (!in.ReadExactly(block, kStreamHeaderSize)) return kReaderBadAviHeader;
  if (IdIs(block + 4, "g726")) {
    info_.audioFlag = PB_AUDIO_G726;
  } else if (IdIs(block + 4, "g711")) {
    info_.audioFlag = PB_AUDIO_G711;
  } else {
    return kReaderBadArgument;
  }
  // Audio "strf" header and wave format, then "LIST" S "movi".
  if (!Skip(in, 8 + 18) || !in.ReadExactly(block, 12)) return kReaderBadAviHeader;
  const uint32_t moviSize = U32At(block + 4);
  const uint64_t moviStart = in.Position();
  // Whole milliseconds: 33366 microseconds become 33. Both the index times and the video clock
  // advance by this value.
  msPerFrame_ = usPerFrame / 1000;
  // A zero list size skips the index: the file still plays from the start, but its duration stays
  // 0 and SeekMs returns -1.
  if (moviSize != 0) {
    const uint32_t failed = ReadIndex(moviStart, moviSize);
    if (failed) return failed;
  }
  // 3725000 ms give 1 hour, 2 minutes and 5 seconds.
  const uint64_t seconds = durationMs_ / 1000;
  info_.hours = uint32_t(durationMs_ / 3600000);
  info_.minutes = uint32_t(seconds % 3600 / 60);
  info_.seconds = uint32_t(seconds % 60);
  return in.Seek(moviStart) ? 0u : uint32_t(kReaderBadAviHeader);
}

uint32_t AviFileReader::ReadIndex(uint64_t moviStart, uint32_t moviSize) {
  RecordFile& in = *file_;
  // S counts "movi" itself, so the chunks end S - 4 bytes after moviStart.
  if (moviSize < 4) return kReaderBadAviHeader;
  const uint64_t moviEnd = moviStart + moviSize - 4;
  uint8_t idx1[8];
  if (moviEnd > in.Size() || !in.Seek(moviEnd) || !in.ReadExactly(idx1, 8)) {
    return kReaderBadAviHeader;
  }
  const uint32_t indexSize = U32At(idx1 + 4);
  // The index must consist of whole entries and fit in what is left of the file before any entry
  // is read.
  if (indexSize % kIndexEntrySize != 0 || indexSize > in.Size() - in.Position()) {
    return kReaderBadAviHeader;
  }
  hasIndex_ = true;
  uint64_t runningMs = 0;
  uint8_t entries[kIndexEntrySize * 256];
  for (uint32_t left = indexSize / kIndexEntrySize; left > 0;) {
    const uint32_t batch = std::min<uint32_t>(left, 256);
    if (!in.ReadExactly(entries, batch * kIndexEntrySize)) return kReaderBadAviHeader;
    left -= batch;
    for (uint32_t i = 0; i < batch; ++i) {
      const uint8_t* entry = entries + i * kIndexEntrySize;
      // Only video entries advance the time; audio entries are passed over.
      if (!IdIs(entry, "00dc")) continue;
      const uint32_t offset = U32At(entry + 8);
      const bool keyFrame = U32At(entry + 4) == 0x10;
      // Offsets count from the start of the file and must name a chunk header, because NextFrame
      // goes on reading there after a seek.
      const bool insideMovi = offset >= moviStart && offset < moviEnd;
      if (keyFrame && insideMovi && keyFrames_.size() < kKeyFramesMax) {
        keyFrames_.push_back({offset, uint32_t(runningMs)});
      }
      // The duration is the start time of the last video frame: three frames of 40 ms start at 0,
      // 40 and 80, which gives 80.
      durationMs_ = runningMs;
      runningMs += msPerFrame_;
    }
  }
  return 0;
}

StreamFileHeader AviFileReader::StreamHeader() const {
  StreamFileHeader header{};
  std::memcpy(header.magic, PB_MAGIC_FILE, 4);
  header.width = info_.width;
  header.height = info_.height;
  header.flag = info_.audioFlag;
  return header;
}

bool AviFileReader::NextFrame(MediaFrame* frame) {
  uint8_t chunk[8];
  if (!file_->ReadExactly(chunk, 8)) return false;
  const uint32_t length = U32At(chunk + 4);
  const bool video = IdIs(chunk, "00dc");
  if (!video && !IdIs(chunk, "01wb")) return false;
  if (length > buffer_.Capacity()) return false;
  uint8_t* data = buffer_.Payload();
  if (!file_->ReadExactly(data, length)) return false;
  StreamFrameHeader& header = frame->header;
  if (video) {
    videoClockMs_ += msPerFrame_;
    std::memcpy(header.magic, PB_MAGIC_VIDEO, 4);
    header.timeMs = uint32_t(videoClockMs_);
    // Behind a four-byte start code, 0x67 opens an H.264 sequence parameter set, taken here as the
    // sign of a key frame. The length check keeps out a byte left over from an earlier frame.
    header.flag = length >= 5 && data[4] == 0x67 ? PB_FRAME_KEY : 0;
    header.length = length;
    frame->payload = data;
    return true;
  }
  audioClockMs_ += kAudioClockStepMs;
  std::memcpy(header.magic, PB_MAGIC_AUDIO, 4);
  header.timeMs = uint32_t(audioClockMs_);
  header.flag = 0;
  header.length = length + PB_AUDIO_PREFIX_BYTES;
  // The prefix goes into the room in front of the data.
  uint8_t* prefixed = data - PB_AUDIO_PREFIX_BYTES;
  prefixed[0] = 0x00;
  prefixed[1] = 0x01;
  prefixed[2] = info_.audioFlag == PB_AUDIO_G726 ? PB_AUDIO_PREFIX_G726 : PB_AUDIO_PREFIX_G711;
  prefixed[3] = 0x00;
  frame->payload = prefixed;
  return true;
}

int64_t AviFileReader::SeekMs(int64_t targetMs) {
  if (!hasIndex_) return -1;
  const uint64_t target = targetMs < 0 ? 0 : uint64_t(targetMs);
  if (durationMs_ < target) return kReaderBeyondDuration;
  for (size_t i = 0; i < keyFrames_.size(); ++i) {
    const KeyFrame& key = keyFrames_[i];
    if (i > 0 && key.timeMs == 0) break;
    // With key frames at 0, 2000 and 4000 ms, a target of 2500 lands on 4000. A target past the
    // last key frame gives -1 even within the duration.
    if (key.timeMs < target) continue;
    if (!file_->Seek(key.offset)) return -1;
    // Both clocks restart at the key frame, so picture and sound stay on one time line.
    videoClockMs_ = audioClockMs_ = key.timeMs;
    return 0;
  }
  return -1;
}

}  // namespace replaydock
