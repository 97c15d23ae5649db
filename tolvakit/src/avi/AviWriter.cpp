#include "AviWriter.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "AviHeader.h"
#include "LogSink.h"
#include "WidePath.h"

namespace tolvakit {

namespace {

constexpr uint32_t kKeyFrame = 0x10;
constexpr uint32_t kIndexEntrySize = 16;
constexpr uint32_t kChunkHeaderSize = 8;

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

bool WriteU32At(BufferedAviFile& file, uint64_t offset, uint32_t value) {
  uint8_t bytes[4];
  PutU32(bytes, value);
  return file.SeekTo(offset) && file.Write(bytes, 4) && file.Flush();
}

}  // namespace

CAviWriter::CAviWriter(MediaClock clock, AviFileOpener opener)
    : clock_(std::move(clock)), opener_(std::move(opener)), fourcc_(FourccOf("MJPG")) {}

CAviWriter::~CAviWriter() { Close(); }

int CAviWriter::SetFourcc(const char* fourcc) {
  if (IsOpen() || !fourcc) return -1;
  fourcc_ = FourccOf(fourcc);
  return 0;
}

int CAviWriter::Open(const char* path, int32_t width, int32_t height) {
  if (IsOpen() || !path || !*path) return -1;
  std::unique_ptr<AviRawFile> avi = opener_(path);
  std::unique_ptr<AviRawFile> index = avi ? opener_(std::string(path) + ".idx") : nullptr;
  if (!avi || !index) return -1;
  avi_.reset(new BufferedAviFile(std::move(avi)));
  index_.reset(new BufferedAviFile(std::move(index)));
  path_ = path;
  width_ = width;
  height_ = height;
  videoChunks_ = audioChunks_ = audioBytes_ = 0;
  started_ = false;
  writeError_ = false;

  AviHeaderValues values;
  values.width = width;
  values.height = height;
  values.fourcc = fourcc_;
  uint8_t header[kAviHeaderSize];
  BuildAviHeader(values, header);
  if (!avi_->Write(header, sizeof header) || !avi_->Flush()) {
    avi_.reset();
    index_.reset();
    DeleteFileW(WidePath((path_ + ".idx").c_str()).c_str());
    return -1;
  }
  return 0;
}

int CAviWriter::WriteVideo(const void* data, int32_t length, bool keyFrame, uint32_t timestamp) {
  if (timestamp != 0) return -1;
  return WriteChunk("00db", data, length, keyFrame ? kKeyFrame : 0, true);
}

int CAviWriter::WriteAudio(const void* data, int32_t length, uint32_t timestamp) {
  if (timestamp != 0) return -1;
  return WriteChunk("01wb", data, length, kKeyFrame, false);
}

int CAviWriter::WriteChunk(const char* id, const void* data, int32_t length, uint32_t flags, bool video) {
  if (!IsOpen() || !data || length <= 0 || writeError_) return -1;
  if (avi_->Position() > kSizeLimit) {
    TK_LOG(kLogFailure, "limit avi file size to %d,force write avi fail", static_cast<int>(kSizeLimit));
    return -1;
  }
  if (!started_) {
    startTime_ = clock_();
    started_ = true;
  }
  if (video && !AppendFillers()) return -1;

  const uint64_t position = avi_->Position();
  uint8_t header[kChunkHeaderSize];
  std::memcpy(header, id, 4);
  PutU32(header + 4, static_cast<uint32_t>(length));
  const uint8_t pad = 0;
  const bool odd = (position + kChunkHeaderSize + static_cast<uint32_t>(length)) % 2 != 0;
  if (!avi_->Write(header, sizeof header) || !avi_->Write(data, static_cast<size_t>(length)) ||
      (odd && !avi_->Write(&pad, 1))) {
    writeError_ = true;
    return -1;
  }
  if (video) {
    ++videoChunks_;
  } else {
    ++audioChunks_;
    audioBytes_ += static_cast<uint32_t>(length);
  }
  return AppendIndex(id, flags, position, static_cast<uint32_t>(length)) ? 0 : -1;
}

// The frame now due on the writer's clock; every frame number skipped gets an empty frame.
bool CAviWriter::AppendFillers() {
  const uint32_t elapsed = clock_() - startTime_;
  const uint32_t due = static_cast<uint32_t>(elapsed / (1000.0 / kAviFramesPerSecond));
  while (videoChunks_ + 1 < due) {
    const uint64_t position = avi_->Position();
    uint8_t header[kChunkHeaderSize];
    std::memcpy(header, "00dc", 4);
    PutU32(header + 4, 0);
    if (!avi_->Write(header, sizeof header)) {
      writeError_ = true;
      return false;
    }
    ++videoChunks_;
    if (!AppendIndex("00dc", 0, position, 0)) return false;
  }
  return true;
}

bool CAviWriter::AppendIndex(const char* id, uint32_t flags, uint64_t position, uint32_t length) {
  uint8_t entry[kIndexEntrySize];
  std::memcpy(entry, id, 4);
  PutU32(entry + 4, flags);
  PutU32(entry + 8, static_cast<uint32_t>(position - kAviMoviListOffset));
  PutU32(entry + 12, length);
  if (!index_->Write(entry, sizeof entry)) {
    writeError_ = true;
    return false;
  }
  return true;
}

int CAviWriter::Close() {
  if (!IsOpen()) return 0;
  const int result = Finish();
  avi_.reset();
  index_.reset();
  DeleteFileW(WidePath((path_ + ".idx").c_str()).c_str());
  return result;
}

// The index lists only chunks that are wholly in the file, and the file ends with the last of
// them, so a recording cut short by a failed write still plays up to that point.
int CAviWriter::Finish() {
  avi_->Flush();
  index_->Flush();
  const uint64_t realEnd = avi_->RealEnd();
  const uint64_t indexEnd = index_->RealEnd();

  AviHeaderValues values;
  values.width = width_;
  values.height = height_;
  values.fourcc = fourcc_;
  uint64_t dataEnd = kAviHeaderSize;
  uint32_t entries = 0;
  std::vector<uint8_t> piece(BufferedAviFile::kBufferSize);
  bool ok = index_->SeekTo(0);
  for (uint64_t at = 0; ok && at + kIndexEntrySize <= indexEnd;) {
    uint32_t read = 0;
    const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(piece.size(), (indexEnd - at) / 16 * 16));
    if (!index_->Read(piece.data(), want, &read) || read < kIndexEntrySize) break;
    bool whole = true;
    for (uint32_t e = 0; e + kIndexEntrySize <= read; e += kIndexEntrySize, at += kIndexEntrySize) {
      const uint8_t* entry = piece.data() + e;
      const uint64_t start = kAviMoviListOffset + static_cast<uint64_t>(GetU32(entry + 8));
      const uint32_t length = GetU32(entry + 12);
      const uint64_t end = start + kChunkHeaderSize + length + (length % 2);
      if (start != dataEnd || end > realEnd) {
        whole = false;
        break;
      }
      dataEnd = end;
      ++entries;
      if (std::memcmp(entry, "01wb", 4) == 0) {
        ++values.audioChunks;
        values.audioBytes += length;
      } else {
        ++values.videoChunks;
      }
    }
    if (!whole) break;
  }
  values.hasChunks = entries > 0;

  uint8_t header[kAviHeaderSize];
  BuildAviHeader(values, header);
  ok = avi_->SeekTo(0) && avi_->Write(header, sizeof header) && avi_->Flush();
  if (!values.hasChunks) {
    ok = ok && avi_->SeekTo(kAviHeaderSize) && avi_->TruncateHere();
    return ok ? 0 : -1;
  }

  // Behind the last whole chunk: "idx1", its size, then the entries as far as they are written.
  uint8_t idxHeader[8];
  std::memcpy(idxHeader, "idx1", 4);
  PutU32(idxHeader + 4, 0);
  ok = avi_->SeekTo(dataEnd) && avi_->TruncateHere() && avi_->Write(idxHeader, sizeof idxHeader) && ok;
  ok = index_->SeekTo(0) && ok;
  for (uint64_t left = static_cast<uint64_t>(entries) * kIndexEntrySize; ok && left > 0;) {
    uint32_t read = 0;
    const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(piece.size(), left));
    ok = index_->Read(piece.data(), want, &read) && read == want && avi_->Write(piece.data(), read);
    left -= read;
  }
  avi_->Flush();
  const uint64_t fileEnd = avi_->RealEnd();
  const uint64_t copied = fileEnd > dataEnd + 8 ? (fileEnd - dataEnd - 8) / kIndexEntrySize * kIndexEntrySize : 0;
  const uint64_t finalEnd = dataEnd + 8 + copied;
  if (fileEnd != finalEnd) {
    // An entry was cut short: the index ends with the last whole one.
    avi_->SeekTo(finalEnd);
    avi_->TruncateHere();
    ok = false;
  }
  TK_LOG(kLogNotice, "idxTotalLen=%d", static_cast<int>(copied));
  const bool patched = WriteU32At(*avi_, dataEnd + 4, static_cast<uint32_t>(copied)) &&
                       WriteU32At(*avi_, 2040, static_cast<uint32_t>(dataEnd - kAviMoviListOffset)) &&
                       WriteU32At(*avi_, 4, static_cast<uint32_t>(finalEnd - 8));
  return ok && patched ? 0 : -1;
}

}  // namespace tolvakit
