/*
 * Appends pictures and sound as chunks behind a reserved header area, then adds the index and
 * fills in that area on Close. WriteChunk is the one way in for data: it notes an index entry and
 * advances moviEnd_, on which the room check, the index offsets and the final sizes rest. The
 * formats are only stored until Close, and until then the header area is zeros, so an unclosed
 * file is not a readable AVI. After a failed write no more chunks are taken, and Close writes
 * neither index nor headers.
 */
#include "AviWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "seams/Seams.h"

namespace {

// Header area reserved before the "movi" list; the final headers are written into it at close.
constexpr uint32_t kHeaderSpace = 2048;

constexpr uint32_t kAvifHasIndex = 0x10;
constexpr uint32_t kAvifIsInterleaved = 0x100;
// Belongs to an index entry, not to the file header like the two flags above. WriteChunk sets it
// on every chunk, which suits pictures that decode on their own, such as JPEG.
constexpr uint32_t kAviifKeyFrame = 0x10;

// Little-endian serialisation into a byte buffer; independent of the target's layout.
class Bytes {
 public:
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void U8(uint32_t v) { data_.push_back(static_cast<uint8_t>(v)); }
  void Tag(const char* tag) { data_.insert(data_.end(), tag, tag + 4); }
  void Zeros(size_t n) { data_.insert(data_.end(), n, 0); }
  size_t Size() const { return data_.size(); }
  // Overwrites four bytes that were appended earlier, so at + 4 must not pass Size().
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  const uint8_t* Data() const { return data_.data(); }

  // Opens a "LIST" of the given type; returns where its size goes.
  size_t BeginList(const char* type) {
    Tag("LIST");
    size_t at = Size();
    U32(0);
    Tag(type);
    return at;
  }
  // A list's size counts its type tag but not "LIST" or the size field itself: with the size field
  // at 4 and the buffer ending at 12, the size is 4.
  void EndList(size_t at) { PatchU32(at, static_cast<uint32_t>(Size() - at - 4)); }

 private:
  std::vector<uint8_t> data_;
};

// Frame rate as a fraction; 1000ths keep rates such as 12.5 exact.
void RateFraction(double fps, uint32_t* rate, uint32_t* scale) {
  // The negated test replaces NaN as well as zero and negative rates.
  if (!(fps > 0)) fps = 25.0;
  *scale = 1000;
  *rate = static_cast<uint32_t>(std::lround(fps * 1000.0));
  // A rate below 0.0005 rounds to zero, and WriteHeaders divides by it.
  if (*rate == 0) *rate = 1;
}

}  // namespace

std::unique_ptr<AviWriter> AviWriter::OpenOutput(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb+");
  if (!file) return nullptr;
  std::unique_ptr<AviWriter> writer(new AviWriter(file));
  // Placeholder headers, then the "movi" list whose chunks follow.
  std::vector<uint8_t> space(kHeaderSpace + 12, 0);
  if (std::fwrite(space.data(), 1, space.size(), file) != space.size()) return nullptr;
  // Chunks start at 2060: the 2048 reserved bytes plus "LIST", its size and "movi".
  writer->moviEnd_ = space.size();
  return writer;
}

// The result of Close is lost here, so a caller who must know whether the file is complete calls
// Close itself.
AviWriter::~AviWriter() {
  if (file_) Close();
}

void AviWriter::SetVideo(int width, int height, double framesPerSecond, const char fourcc[4]) {
  width_ = width;
  height_ = height;
  framesPerSecond_ = framesPerSecond;
  std::memcpy(fourcc_, fourcc, 4);
}

void AviWriter::SetAudio(int channels, int samplesPerSecond, int bitsPerSample, int format) {
  hasAudio_ = true;
  channels_ = channels;
  samplesPerSecond_ = samplesPerSecond;
  bitsPerSample_ = bitsPerSample;
  audioFormat_ = format;
}

bool AviWriter::WriteVideoFrame(const void* data, size_t length) {
  if (!WriteChunk("00dc", data, length)) return false;
  // Counted only after the chunk is written, so that the header's frame count agrees with the
  // index.
  ++videoFrames_;
  if (length > largestVideoChunk_) largestVideoChunk_ = static_cast<uint32_t>(length);
  return true;
}

bool AviWriter::WriteAudio(const void* data, size_t length) {
  if (!hasAudio_) return false;
  if (!WriteChunk("01wb", data, length)) return false;
  audioBytes_ += length;
  if (length > largestAudioChunk_) largestAudioChunk_ = static_cast<uint32_t>(length);
  return true;
}

void AviWriter::SetSizeLimit(uint64_t bytes) { sizeLimit_ = std::min(bytes, kLargestFile); }

bool AviWriter::HasRoomFor(size_t length) const {
  const uint64_t padded = length + (length & 1);
  // Adds the chunk header, the padded data, 16 index bytes for each chunk including this one, and
  // the index header. A first chunk of 5 bytes needs 2060 + 8 + 6 + 16 + 8 = 2098, and a limit of
  // exactly 2098 still admits it.
  return moviEnd_ + 8 + padded + 16 * (index_.size() + 1) + 8 <= sizeLimit_;
}

bool AviWriter::WriteChunk(const char id[4], const void* data, size_t length) {
  if (!file_ || failed_) return false;
  const size_t padded = length + (length & 1);
  // Lack of room does not set failed_: a smaller chunk may still fit, and Close can finish the
  // file.
  if (!HasRoomFor(length)) return false;
  seams::HoldRecordWrite();
  Bytes header;
  header.Tag(id);
  header.U32(static_cast<uint32_t>(length));
  static const uint8_t kPad = 0;
  // Chunks are appended where the last one ended: only Close moves the file position.
  bool ok = std::fwrite(header.Data(), 1, 8, file_) == 8 &&
            (length == 0 || std::fwrite(data, 1, length, file_) == length) &&
            (padded == length || std::fwrite(&kPad, 1, 1, file_) == 1);
  if (!ok) {
    // After a partial write the file position no longer matches moviEnd_, so later chunks would
    // get wrong index offsets.
    failed_ = true;
    return false;
  }
  IndexEntry entry;
  std::memcpy(entry.id, id, 4);
  entry.flags = kAviifKeyFrame;
  // Counted from the "movi" tag at 2056, so the first chunk has offset 4. It must be taken before
  // moviEnd_ advances below.
  entry.offset = static_cast<uint32_t>(moviEnd_ - (kHeaderSpace + 8));
  // The size leaves out the pad byte, as in the chunk header; readers add it themselves.
  entry.size = static_cast<uint32_t>(length);
  index_.push_back(entry);
  moviEnd_ += 8 + padded;
  return true;
}

bool AviWriter::Close() {
  if (!file_) return false;
  bool ok = !failed_;
  if (ok) {
    Bytes index;
    index.Tag("idx1");
    index.U32(static_cast<uint32_t>(index_.size() * 16));
    for (const IndexEntry& e : index_) {
      index.Tag(e.id);
      index.U32(e.flags);
      index.U32(e.offset);
      index.U32(e.size);
    }
    ok = std::fseek(file_, static_cast<long>(moviEnd_), SEEK_SET) == 0 &&
         std::fwrite(index.Data(), 1, index.Size(), file_) == index.Size() && WriteHeaders();
  }
  // fclose comes first in the expression so that the file is closed even after a failure. It can
  // also report an error in data that was still buffered.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

bool AviWriter::WriteHeaders() {
  uint32_t rate, scale;
  RateFraction(framesPerSecond_, &rate, &scale);
  // Bytes of one sample across all channels: mono at 16 bits gives 2, and 8000 samples per second
  // then make 16000 bytes per second.
  const uint32_t blockAlign = static_cast<uint32_t>(channels_ * bitsPerSample_ / 8);
  const uint32_t bytesPerSecond = static_cast<uint32_t>(samplesPerSecond_) * blockAlign;
  const uint64_t fileSize = moviEnd_ + 8 + index_.size() * 16;

  Bytes h;
  h.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field, hence the 8.
  h.U32(static_cast<uint32_t>(fileSize - 8));
  h.Tag("AVI ");
  size_t hdrl = h.BeginList("hdrl");

  h.Tag("avih");
  h.U32(56);
  // At 12.5 frames per second, rate 12500 and scale 1000 give 80000.
  h.U32(static_cast<uint32_t>(std::lround(1000000.0 * scale / rate)));  // microseconds per frame
  h.U32(0);                                                              // max bytes per second
  h.U32(0);                                                              // padding granularity
  h.U32(kAvifHasIndex | kAvifIsInterleaved);
  h.U32(videoFrames_);
  h.U32(0);  // initial frames
  h.U32(hasAudio_ ? 2 : 1);
  // The suggested read buffer holds the largest picture together with its 8-byte chunk header.
  h.U32(largestVideoChunk_ + 8);
  h.U32(static_cast<uint32_t>(width_));
  h.U32(static_cast<uint32_t>(height_));
  h.Zeros(16);

  size_t video = h.BeginList("strl");
  h.Tag("strh");
  h.U32(56);
  h.Tag("vids");
  h.Tag(fourcc_);
  h.U32(0);  // flags
  h.U16(0);  // priority
  h.U16(0);  // language
  h.U32(0);  // initial frames
  h.U32(scale);
  h.U32(rate);
  h.U32(0);  // start
  h.U32(videoFrames_);
  h.U32(largestVideoChunk_);
  h.U32(0xFFFFFFFF);  // quality: default
  h.U32(0);           // sample size: frames vary
  h.U16(0);
  h.U16(0);
  h.U16(static_cast<uint32_t>(width_));
  h.U16(static_cast<uint32_t>(height_));
  h.Tag("strf");
  // This 40 is the size of the chunk; the one after it is the structure's own size field.
  h.U32(40);  // BITMAPINFOHEADER
  h.U32(40);
  h.U32(static_cast<uint32_t>(width_));
  h.U32(static_cast<uint32_t>(height_));
  h.U16(1);
  h.U16(24);
  h.Tag(fourcc_);
  h.U32(static_cast<uint32_t>(width_ * height_ * 3));
  h.Zeros(16);
  h.EndList(video);

  if (hasAudio_) {
    size_t audio = h.BeginList("strl");
    h.Tag("strh");
    h.U32(56);
    h.Tag("auds");
    h.U32(0);  // handler
    h.U32(0);
    h.U16(0);
    h.U16(0);
    h.U32(0);
    h.U32(blockAlign);      // scale
    h.U32(bytesPerSecond);  // rate: scale units per second
    h.U32(0);
    // At 2 bytes per block, 32000 bytes of sound are 16000 blocks. A block size of zero must not
    // be divided by.
    h.U32(static_cast<uint32_t>(blockAlign ? audioBytes_ / blockAlign : 0));  // length in blocks
    h.U32(largestAudioChunk_);
    h.U32(0xFFFFFFFF);
    h.U32(blockAlign);  // sample size
    h.Zeros(8);
    h.Tag("strf");
    h.U32(16);  // WAVEFORMAT + bits (PCM)
    h.U16(static_cast<uint32_t>(audioFormat_));
    h.U16(static_cast<uint32_t>(channels_));
    h.U32(static_cast<uint32_t>(samplesPerSecond_));
    h.U32(bytesPerSecond);
    h.U16(blockAlign);
    h.U16(static_cast<uint32_t>(bitsPerSample_));
    h.EndList(audio);
  }
  h.EndList(hdrl);

  // The rest of the reserved space is a JUNK chunk, then the "movi" list header.
  if (h.Size() + 8 > kHeaderSpace) return false;
  h.Tag("JUNK");
  // Size() already includes the "JUNK" tag, so only the size field is still to be taken off. With
  // 500 bytes of headers the filler is 2048 - 504 - 4 = 1540, and 500 + 8 + 1540 ends exactly at
  // 2048, where OpenOutput left room for the "movi" list header.
  h.U32(static_cast<uint32_t>(kHeaderSpace - h.Size() - 4));
  h.Zeros(kHeaderSpace - h.Size());
  h.Tag("LIST");
  h.U32(static_cast<uint32_t>(moviEnd_ - (kHeaderSpace + 8)));
  h.Tag("movi");
  return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.Data(), 1, h.Size(), file_) == h.Size() &&
         std::fflush(file_) == 0;
}
