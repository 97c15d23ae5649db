/*
 * Builds a table of where each picture of an AVI file lies, so that pictures can be read in any
 * order. Open measures the file first, because ReadAt checks every later read against that size.
 * ReadHeaders then walks the chunk lists for the picture format, the movie data and the index, and
 * fills frames_ from the index or, if that does not hold up, by walking the movie data itself.
 * After that ReadVideoFrame needs only the table and one read.
 */
#include "AviReader.h"

#include <cstring>

namespace {

// Joins four little-endian bytes whatever the machine's own byte order or alignment: 40 01 00 00
// in hex gives 320. The casts come before the shifts because a top byte of 0x80 or more would
// overflow a signed int.
uint32_t U32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

bool Is(const void* id, const char* tag) { return std::memcmp(id, tag, 4) == 0; }

// More frames than any recording holds (a day at 60 per second): the index is broken.
constexpr uint32_t kMostFrames = 24u * 3600u * 60u;

// More header lists than any recording holds (one per stream, a stream number has two digits):
// the file is made to stall its reader and is refused.
constexpr size_t kMostHeaderLists = 128;

}  // namespace

std::unique_ptr<AviReader> AviReader::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  // From here the reader owns the file, so each early return below closes it through the
  // destructor.
  std::unique_ptr<AviReader> reader(new AviReader(file));
  if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
  const long size = std::ftell(file);
  // Twelve bytes are the RIFF tag, its size and the form type. The test also catches the -1 that
  // ftell returns on failure.
  if (size < 12) return nullptr;
  reader->fileSize_ = static_cast<uint64_t>(size);
  if (!reader->ReadHeaders() || reader->frames_.empty()) return nullptr;
  return reader;
}

AviReader::~AviReader() { std::fclose(file_); }

bool AviReader::ReadAt(uint64_t offset, void* out, size_t length) {
  // The length is compared with what is left after the offset, since offset + length could wrap
  // around. The last limit is there because fseek takes a long, which has 32 bits on Windows.
  if (offset > fileSize_ || length > fileSize_ - offset || offset > 0x7FFFFFFF) return false;
  return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, length, file_) == length;
}

bool AviReader::ChunkAt(uint64_t offset, char id[4], uint32_t* size) {
  uint8_t header[8];
  if (!ReadAt(offset, header, sizeof header)) return false;
  std::memcpy(id, header, 4);
  *size = U32(header + 4);
  return true;
}

bool AviReader::ReadHeaders() {
  uint8_t riff[12];
  if (!ReadAt(0, riff, sizeof riff) || !Is(riff, "RIFF") || !Is(riff + 8, "AVI ")) return false;
  const uint64_t end = fileSize_;  // the RIFF size of an unfinished file may be wrong; the file is not
  uint64_t moviData = 0, moviEnd = 0, indexAt = 0;
  uint32_t indexSize = 0;
  bool haveVideo = false;
  int streamNumber = 0;

  // Top-level chunks, then one level into "hdrl" and its "strl" lists.
  // Each list is read once, in the order found.
  std::vector<std::pair<uint64_t, uint64_t>> ranges{{12, end}};
  // The loop counts by index and copies the bounds, because push_back below adds ranges while the
  // loop runs and may move the vector's storage.
  for (size_t next = 0; next < ranges.size(); ++next) {
    uint64_t at = ranges[next].first;
    const uint64_t rangeEnd = ranges[next].second;
    while (at + 8 <= rangeEnd) {
      char id[4];
      uint32_t size;
      if (!ChunkAt(at, id, &size)) break;
      const uint64_t data = at + 8;
      // Chunk data is padded to an even length that the size field does not count: 7 bytes of data
      // at 108 put the next header at 116. This variable is a file offset and hides the loop
      // counter of the same name.
      const uint64_t next = data + size + (size & 1);
      // A size that runs past the enclosing range is cut to it, so an unfinished list is still
      // read as far as the file goes.
      const uint64_t dataEnd = data + size > rangeEnd ? rangeEnd : data + size;
      if (Is(id, "LIST") && size >= 4) {
        char type[4];
        if (!ReadAt(data, type, 4)) break;
        if (Is(type, "movi")) {
          moviData = data;  // index offsets count from the list's type field
          moviEnd = dataEnd;
        } else if (Is(type, "hdrl") || Is(type, "strl")) {
          if (ranges.size() > kMostHeaderLists) return false;
          ranges.push_back({data + 4, dataEnd});
        }
      } else if (Is(id, "strh") && size >= 32) {
        uint8_t strh[32];
        if (!ReadAt(data, strh, sizeof strh)) break;
        // The first video stream wins, but every stream header is counted, because the count gives
        // the two digits that start the stream's chunk ids: "01" if one sound stream comes before
        // it.
        if (Is(strh, "vids") && !haveVideo) {
          haveVideo = true;
          videoStream_[0] = static_cast<char>('0' + streamNumber / 10);
          videoStream_[1] = static_cast<char>('0' + streamNumber % 10);
          const uint32_t scale = U32(strh + 20), rate = U32(strh + 24);
          if (scale && rate) framesPerSecond_ = static_cast<double>(rate) / scale;
        }
        ++streamNumber;
      } else if (Is(id, "strf") && size >= 12 && haveVideo && width_ == 0) {
        uint8_t strf[12];
        if (!ReadAt(data, strf, sizeof strf)) break;
        width_ = static_cast<int>(U32(strf + 4));
        height_ = static_cast<int>(U32(strf + 8));
        if (height_ < 0) height_ = -height_;
      } else if (Is(id, "idx1")) {
        // The index is only noted here. The header lists are read after the top-level chunks, so
        // the number of the video stream is not known yet.
        indexAt = data;
        indexSize = static_cast<uint32_t>(dataEnd - data);
      }
      if (next <= at) break;
      at = next;
    }
  }
  if (!haveVideo || moviData == 0) return false;
  // Written as a negation so that a NaN would also fall back to 25. Seconds divides by this rate,
  // so it must not be zero.
  if (!(framesPerSecond_ > 0.1 && framesPerSecond_ < 1000)) framesPerSecond_ = 25.0;
  if (!indexAt || !ReadIndex(moviData, moviEnd, indexAt, indexSize)) ScanMovi(moviData, moviEnd);
  return true;
}

// "NNdc" (compressed) or "NNdb" (plain) of the video stream NN.
bool AviReader::IsVideoChunk(const void* id) const {
  const auto* c = static_cast<const char*>(id);
  return c[0] == videoStream_[0] && c[1] == videoStream_[1] && c[2] == 'd' && (c[3] == 'c' || c[3] == 'b');
}

// The index is taken whole or not at all: one video entry that disagrees with its chunk makes
// ReadHeaders scan the movie data instead. Each entry has 16 bytes: id, flags, offset and size.
bool AviReader::ReadIndex(uint64_t moviData, uint64_t moviEnd, uint64_t indexAt, uint32_t indexSize) {
  const uint32_t entries = indexSize / 16;
  std::vector<uint8_t> index(static_cast<size_t>(entries) * 16);
  if (entries == 0 || !ReadAt(indexAt, index.data(), index.size())) return false;
  frames_.clear();
  for (uint32_t i = 0; i < entries && frames_.size() < kMostFrames; ++i) {
    const uint8_t* entry = &index[static_cast<size_t>(i) * 16];
    if (!IsVideoChunk(entry)) continue;
    // Offsets count from the "movi" type field; some writers count from the file's start.
    const uint32_t offset = U32(entry + 8), size = U32(entry + 12);
    uint64_t chunk = moviData + offset;
    char id[4];
    uint32_t declared;
    if (!ChunkAt(chunk, id, &declared) || std::memcmp(id, entry, 4) != 0) {
      chunk = offset;
      if (!ChunkAt(chunk, id, &declared) || std::memcmp(id, entry, 4) != 0) return false;
    }
    if (size != declared || size > kLargestFrame || chunk + 8 + size > moviEnd) return false;
    frames_.push_back(Frame{chunk + 8, size});
  }
  return !frames_.empty();
}

// Starts after the four bytes of the list type and keeps the pictures found before the first chunk
// that does not fit, so a file cut short still gives its whole pictures.
void AviReader::ScanMovi(uint64_t moviData, uint64_t moviEnd) {
  frames_.clear();
  uint64_t at = moviData + 4;
  while (at + 8 <= moviEnd && frames_.size() < kMostFrames) {
    char id[4];
    uint32_t size;
    if (!ChunkAt(at, id, &size) || size > kLargestFrame || at + 8 + size > moviEnd) return;
    if (IsVideoChunk(id)) frames_.push_back(Frame{at + 8, size});
    at += 8 + size + (size & 1);
  }
}

bool AviReader::ReadVideoFrame(uint32_t index, std::vector<uint8_t>* out) {
  if (index >= frames_.size()) return false;
  out->resize(frames_[index].size);
  // An empty frame succeeds without a read. If the read fails, the buffer already has the new size
  // but its contents are not the frame.
  return frames_[index].size == 0 || ReadAt(frames_[index].offset, out->data(), out->size());
}
