/*
 * Reads stored frames one after another and hands them out with their own headers unchanged. Open
 * takes the file header, lets ReadIndex look for a trailer, then goes back to the first frame.
 * ReadIndex settles where the frames end, and NextFrame checks each frame against that end before
 * it reads the payload. Payloads share one buffer, so each lasts only until the next call.
 */
#include "StreamFileReader.h"

#include <cstring>

namespace replaydock {

namespace {
constexpr uint64_t kFirstFrameOffset = sizeof(StreamFileHeader);
}

std::unique_ptr<StreamFileReader> StreamFileReader::Open(std::unique_ptr<RecordFile> file,
                                                         uint32_t* error) {
  if (!file) {
    *error = kReaderCannotOpen;
    return nullptr;
  }
  std::unique_ptr<StreamFileReader> reader(new StreamFileReader);
  reader->file_ = std::move(file);
  RecordFile& in = *reader->file_;
  // ReadIndex subtracts the trailer size from the file size, so a file shorter than that must stop
  // here.
  if (!in.ReadExactly(&reader->header_, sizeof(reader->header_)) ||
      in.Size() < PB_TRAILER_BYTES) {
    *error = kReaderNoTrailerPosition;
    return nullptr;
  }
  // Without a trailer the frames run to the end of the file; ReadIndex lowers this when it finds
  // one.
  reader->dataEnd_ = in.Size();
  reader->ReadIndex();
  if (!reader->buffer_.Allocate(PB_FRAME_PAYLOAD_MAX) || !in.Seek(kFirstFrameOffset)) {
    *error = kReaderNoMemory;
    return nullptr;
  }
  return reader;
}

void StreamFileReader::ReadIndex() {
  const uint64_t trailerStart = file_->Size() - PB_TRAILER_BYTES;
  FrameIndexTrailer trailer{};
  if (!file_->Seek(trailerStart) || !file_->ReadExactly(&trailer, sizeof(trailer)) ||
      std::memcmp(trailer.magic, PB_MAGIC_INDEX, 4) != 0) {
    return;
  }
  std::vector<FrameIndexEntry> entries(PB_INDEX_ENTRIES);
  if (!file_->ReadExactly(entries.data(), PB_INDEX_BYTES)) return;
  // The frames end where the trailer begins, so its bytes never go out as a frame.
  dataEnd_ = trailerStart;
  durationSeconds_ = trailer.durationMs / 1000;
  for (const FrameIndexEntry& entry : entries) {
    // A zero offset marks the end of the used entries.
    if (entry.offset == 0) break;
    // An entry that points outside the frames could never start a frame.
    if (entry.offset < kFirstFrameOffset || entry.offset >= trailerStart) continue;
    index_.push_back(entry);
  }
}

bool StreamFileReader::NextFrame(MediaFrame* frame) {
  const uint64_t at = file_->Position();
  if (at + sizeof(StreamFrameHeader) > dataEnd_) return false;
  if (!file_->ReadExactly(&frame->header, sizeof(StreamFrameHeader))) return false;
  const uint32_t length = frame->header.length;
  if (length > buffer_.Capacity()) return false;
  if (at + sizeof(StreamFrameHeader) + length > dataEnd_) return false;
  frame->payload = buffer_.Payload();
  return file_->ReadExactly(frame->payload, length);
}

void StreamFileReader::SeekPercent(uint32_t percent) {
  // 50 percent of 90 seconds is 50 * 90 * 10 = 45000 ms.
  const uint64_t targetMs = uint64_t(percent) * durationSeconds_ * 10;
  for (size_t i = 0; i < index_.size(); ++i) {
    const FrameIndexEntry& entry = index_[i];
    if (entry.timeMs < targetMs) continue;
    if (i == 0 || entry.timeMs != 0) file_->Seek(entry.offset);
    return;
  }
}

}  // namespace replaydock
