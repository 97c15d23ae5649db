/*
 * Records chunks into an AVI file and notes each one as a 16-byte entry in a side file named path
 * + ".idx". Open writes a provisional header. WriteVideo and WriteAudio both go through
 * WriteChunk, which writes the chunk first and its entry after it. Close compares the entries with
 * the bytes that really reached the AVI file, rewrites the header from the result, appends the
 * index, patches the sizes and deletes the side file. A failed write sets writeError_, which
 * refuses further chunks until another file is opened.
 */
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
  // The flush makes the result tell whether the four bytes reached the file, not just the buffer.
  return file.SeekTo(offset) && file.Write(bytes, 4) && file.Flush();
}

}  // namespace

CAviWriter::CAviWriter(MediaClock clock, AviFileOpener opener)
    : clock_(std::move(clock)), opener_(std::move(opener)), fourcc_(FourccOf("MJPG")) {}

CAviWriter::~CAviWriter() { Close(); }

int CAviWriter::SetFourcc(const char* fourcc) {
  // Refused while a file is open, because Finish writes fourcc_ into the header a second time.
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
  // Flushing at once makes a file that cannot take its header fail here, and not at some later
  // chunk.
  if (!avi_->Write(header, sizeof header) || !avi_->Flush()) {
    avi_.reset();
    index_.reset();
    DeleteFileW(WidePath((path_ + ".idx").c_str()).c_str());
    return -1;
  }
  return 0;
}

int CAviWriter::WriteVideo(const void* data, int32_t length, bool keyFrame, uint32_t timestamp) {
  // Only 0 is accepted: a frame's place in time comes from the writer's own clock in
  // AppendFillers.
  if (timestamp != 0) return -1;
  return WriteChunk("00db", data, length, keyFrame ? kKeyFrame : 0, true);
}

int CAviWriter::WriteAudio(const void* data, int32_t length, uint32_t timestamp) {
  if (timestamp != 0) return -1;
  return WriteChunk("01wb", data, length, kKeyFrame, false);
}

int CAviWriter::WriteChunk(const char* id, const void* data, int32_t length, uint32_t flags, bool video) {
  if (!IsOpen() || !data || length <= 0 || writeError_) return -1;
  // The check looks at the position before the chunk, so the last accepted chunk may end beyond
  // the limit. writeError_ stays unset, and Close finishes the file as usual.
  if (avi_->Position() > kSizeLimit) {
    TK_LOG(kLogFailure, "limit avi file size to %d,force write avi fail", static_cast<int>(kSizeLimit));
    return -1;
  }
  // The clock starts with the first accepted chunk, whether sound or picture.
  if (!started_) {
    startTime_ = clock_();
    started_ = true;
  }
  if (video && !AppendFillers()) return -1;

  // Taken after AppendFillers, which moves the position.
  const uint64_t position = avi_->Position();
  uint8_t header[kChunkHeaderSize];
  std::memcpy(header, id, 4);
  PutU32(header + 4, static_cast<uint32_t>(length));
  const uint8_t pad = 0;
  // Chunks start at even offsets. One of 1001 bytes at 2048 would end at 3057, so a pad byte moves
  // the next to 3058, while the length field still says 1001.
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
  // Unsigned subtraction keeps the span right if the millisecond count wraps past zero.
  const uint32_t elapsed = clock_() - startTime_;
  const uint32_t due = static_cast<uint32_t>(elapsed / (1000.0 / kAviFramesPerSecond));
  // At 210 ms, due is 6. With 2 video chunks written, three empty ones follow, and the real frame
  // becomes the sixth.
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
  // Offsets count from the "movi" tag at 2044, so the first chunk, at 2048, gets 4.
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
  // Both files are closed before the deletion, since the Win32 opener does not share delete access
  // and an open side file could not be removed.
  avi_.reset();
  index_.reset();
  DeleteFileW(WidePath((path_ + ".idx").c_str()).c_str());
  return result;
}

// Reads the side file and keeps the entries of the chunks that lie wholly in the file, one
// after the other from the header on; counts what they hold and where the last one ends.
CAviWriter::WholeChunks CAviWriter::ScanWholeChunks(uint64_t realEnd, std::vector<uint8_t>& piece) {
  WholeChunks whole;
  whole.end = kAviHeaderSize;
  const uint64_t indexEnd = index_->RealEnd();
  if (!index_->SeekTo(0)) return whole;
  for (uint64_t at = 0; at + kIndexEntrySize <= indexEnd;) {
    uint32_t read = 0;
    // Always a multiple of 16, so no entry is split between two reads.
    const uint32_t want = static_cast<uint32_t>(
        std::min<uint64_t>(piece.size(), (indexEnd - at) / kIndexEntrySize * kIndexEntrySize));
    if (!index_->Read(piece.data(), want, &read) || read < kIndexEntrySize) return whole;
    for (uint32_t e = 0; e + kIndexEntrySize <= read; e += kIndexEntrySize, at += kIndexEntrySize) {
      const uint8_t* entry = piece.data() + e;
      const uint64_t start = kAviMoviListOffset + static_cast<uint64_t>(GetU32(entry + 8));
      const uint32_t length = GetU32(entry + 12);
      const uint64_t end = start + kChunkHeaderSize + length + (length % 2);
      // The first gap, or the first chunk reaching past realEnd, ends the scan, and later entries
      // are ignored. An entry with offset 4 and length 1001 covers 2048 to 3058, pad byte
      // included.
      if (start != whole.end || end > realEnd) return whole;
      whole.end = end;
      ++whole.entries;
      if (std::memcmp(entry, "01wb", 4) == 0) {
        ++whole.audioChunks;
        whole.audioBytes += length;
      } else {
        // Empty filler frames count as video too, as they do while recording.
        ++whole.videoChunks;
      }
    }
  }
  return whole;
}

// Behind the last whole chunk: "idx1", then the first `entries` entries of the side file as far
// as they reach the file. Returns the bytes of whole entries that made it.
uint64_t CAviWriter::AppendIndexList(uint64_t dataEnd, uint32_t entries, std::vector<uint8_t>& piece, bool& ok) {
  uint8_t idxHeader[8];
  std::memcpy(idxHeader, "idx1", 4);
  PutU32(idxHeader + 4, 0);
  // Truncating first drops any half-written chunk and lowers RealEnd to dataEnd, which the count
  // of copied bytes below depends on. The trailing ok lets these steps run even after an earlier
  // failure.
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
  // With dataEnd at 3058 and the file ending at 3106, 40 bytes follow the "idx1" header: two whole
  // entries, 32 bytes, are kept and the file is cut at 3098.
  const uint64_t copied = fileEnd > dataEnd + 8 ? (fileEnd - dataEnd - 8) / kIndexEntrySize * kIndexEntrySize : 0;
  if (fileEnd != dataEnd + 8 + copied) {
    // An entry was cut short: the index ends with the last whole one.
    avi_->SeekTo(dataEnd + 8 + copied);
    avi_->TruncateHere();
    ok = false;
  }
  return copied;
}

// The index lists only chunks that are wholly in the file, and the file ends with the last of
// them, so a recording cut short by a failed write still plays up to that point.
int CAviWriter::Finish() {
  // Both results can be ignored here, because RealEnd shows how far each file got.
  avi_->Flush();
  index_->Flush();
  std::vector<uint8_t> piece(BufferedAviFile::kBufferSize);
  const WholeChunks whole = ScanWholeChunks(avi_->RealEnd(), piece);

  AviHeaderValues values;
  values.width = width_;
  values.height = height_;
  values.fourcc = fourcc_;
  values.videoChunks = whole.videoChunks;
  values.audioChunks = whole.audioChunks;
  values.audioBytes = whole.audioBytes;
  values.hasChunks = whole.entries > 0;
  uint8_t header[kAviHeaderSize];
  BuildAviHeader(values, header);
  bool ok = avi_->SeekTo(0) && avi_->Write(header, sizeof header) && avi_->Flush();
  // Without a whole chunk the file is cut back to the bare header and gets no index.
  if (!values.hasChunks) return ok && avi_->SeekTo(kAviHeaderSize) && avi_->TruncateHere() ? 0 : -1;

  const uint64_t copied = AppendIndexList(whole.end, whole.entries, piece, ok);
  TK_LOG(kLogNotice, "idxTotalLen=%d", static_cast<int>(copied));
  const uint64_t fileSize = whole.end + 8 + copied;
  // The sizes come last because they depend on how much of the index was written. With data ending
  // at 3058 and one entry copied, "idx1" gets 16, "movi" 1014 and RIFF 3082 - 8 = 3074.
  const bool patched = WriteU32At(*avi_, whole.end + 4, static_cast<uint32_t>(copied)) &&
                       WriteU32At(*avi_, 2040, static_cast<uint32_t>(whole.end - kAviMoviListOffset)) &&
                       WriteU32At(*avi_, 4, static_cast<uint32_t>(fileSize - 8));
  return ok && patched ? 0 : -1;
}

}  // namespace tolvakit
