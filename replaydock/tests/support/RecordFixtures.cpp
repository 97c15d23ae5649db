/*
 * Builds recordings in memory, byte by byte, in two layouts: the server's own stream file and an
 * AVI file. VideoFrames and AviChunks make predictable content, and MakeStreamFile and MakeAviFile
 * wrap it in headers and an index. StreamFrameOffset and AviMoviStart compute positions without
 * building a file, so they must change together with the writers.
 */
#include "RecordFixtures.h"

#include <cstring>

namespace fixtures {

namespace {

void PutU32(std::string& out, uint32_t value) { out.append(reinterpret_cast<char*>(&value), 4); }

// Cuts longer ids to four characters but does not pad shorter ones, which would shift everything
// after them.
void PutId(std::string& out, const std::string& id) { out.append(id.substr(0, 4)); }

std::string Numbered(size_t size, uint32_t number) {
  std::string bytes(size, '\0');
  // Fills a pattern that differs by number and position: number 2 at i = 5 gives (262 + 35) & 0xFF
  // = 41. The number itself then overwrites the first four bytes, or fewer in a shorter payload.
  for (size_t i = 0; i < size; ++i) bytes[i] = char((number * 131 + i * 7) & 0xFF);
  std::memcpy(&bytes[0], &number, size < 4 ? size : 4);
  return bytes;
}

// A stream header ("strh" body) of 56 bytes with the handler at +4.
std::string StreamHeaderBody(const std::string& type, const std::string& handler) {
  std::string body;
  PutId(body, type);
  PutId(body, handler);
  body.resize(56, '\0');
  return body;
}

// Adds up what MakeAviFile writes before the first chunk: RIFF, "hdrl" and "avih" headers 32, main
// header 56, video list up to its "strh" id 16, size 4, body 56, video "strf" with the start of
// the audio list 64, size 4, body 56, audio "strf" 26, "movi" list header 12. That makes 326; a
// change to any header there must be repeated here.
constexpr uint64_t kMoviStart = 32 + 56 + 16 + 4 + 56 + 64 + 4 + 56 + 26 + 12;

}  // namespace

std::vector<StreamFrame> VideoFrames(int count, size_t size, uint32_t stepMs, int keyEvery) {
  std::vector<StreamFrame> frames;
  for (int i = 0; i < count; ++i) {
    StreamFrame frame;
    frame.timeMs = uint32_t(i) * stepMs;
    // With keyEvery 3, frames 0, 3 and 6 are keys. Zero or less gives no key frames, and the test
    // before the modulo avoids a division by zero.
    frame.indexed = keyEvery > 0 && i % keyEvery == 0;
    frame.flag = frame.indexed ? 1 : 0;
    frame.payload = Numbered(size, uint32_t(i));
    frames.push_back(std::move(frame));
  }
  return frames;
}

uint64_t StreamFrameOffset(const StreamFileLayout& layout, size_t index) {
  uint64_t offset = sizeof(StreamFileHeader);
  // Each frame takes 16 bytes of header (magic, length, time, flag) plus its payload, so with
  // 100-byte payloads frame 2 lies 232 bytes after the file header. `index` may be at most the
  // number of frames.
  for (size_t i = 0; i < index; ++i) offset += 16 + layout.frames[i].payload.size();
  return offset;
}

std::string MakeStreamFile(const StreamFileLayout& layout) {
  std::string out;
  PutId(out, PB_MAGIC_FILE);
  PutU32(out, layout.width);
  PutU32(out, layout.height);
  PutU32(out, layout.flag);
  std::vector<FrameIndexEntry> index;
  for (const StreamFrame& frame : layout.frames) {
    // Taken before the frame is written, so the entry points at the frame's magic and not at its
    // payload.
    if (frame.indexed) index.push_back({uint32_t(out.size()), frame.timeMs});
    PutId(out, frame.magic);
    PutU32(out, uint32_t(frame.payload.size()));
    PutU32(out, frame.timeMs);
    PutU32(out, frame.flag);
    out += frame.payload;
  }
  out.append(layout.padding, '\0');
  if (!layout.trailer) return out;
  PutId(out, PB_MAGIC_INDEX);
  PutU32(out, 0);
  PutU32(out, layout.durationMs);
  PutU32(out, 0);
  // Brings the table to its fixed size: missing entries become zeros and surplus ones are dropped.
  // The append below copies PB_INDEX_BYTES from it, so the vector must be full length.
  index.resize(PB_INDEX_ENTRIES, FrameIndexEntry{0, 0});
  out.append(reinterpret_cast<const char*>(index.data()), PB_INDEX_BYTES);
  return out;
}

std::vector<AviChunk> AviChunks(int count, size_t size, int keyEvery, bool audio) {
  std::vector<AviChunk> chunks;
  for (int i = 0; i < count; ++i) {
    AviChunk video;
    video.key = keyEvery > 0 && i % keyEvery == 0;
    video.data = Numbered(size, uint32_t(i));
    // The fifth byte is the first one after the chunk's number, so marking it leaves the number
    // readable. Chunks under five bytes go unmarked.
    if (video.data.size() >= 5) video.data[4] = video.key ? 0x67 : 0x41;
    chunks.push_back(video);
    if (audio) {
      AviChunk sound;
      sound.video = false;
      sound.data = Numbered(160, uint32_t(1000 + i));
      chunks.push_back(sound);
    }
  }
  return chunks;
}

uint64_t AviMoviStart() { return kMoviStart; }

std::string MakeAviFile(const AviFileLayout& layout) {
  std::string movi;
  std::string idx1;
  for (const AviChunk& chunk : layout.chunks) {
    // Offsets count from the start of the file and point at the chunk's header. The first is 326;
    // after a chunk of 100 bytes the next is 326 + 8 + 100 = 434.
    const uint32_t offset = uint32_t(kMoviStart + movi.size());
    const std::string id = chunk.video ? "00dc" : "01wb";
    PutId(movi, id);
    PutU32(movi, uint32_t(chunk.data.size()));
    movi += chunk.data;
    PutId(idx1, id);
    PutU32(idx1, chunk.key ? 0x10 : 0);
    PutU32(idx1, offset);
    PutU32(idx1, uint32_t(chunk.data.size()));
  }
  std::string out;
  // RIFF header, "LIST" "hdrl", "avih" chunk header.
  PutId(out, "RIFF");
  PutU32(out, 0);
  PutId(out, "AVI ");
  PutId(out, "LIST");
  PutU32(out, 0);
  PutId(out, "hdrl");
  PutId(out, "avih");
  PutU32(out, 56);
  // Main header.
  std::string avih(56, '\0');
  std::memcpy(&avih[0], &layout.usPerFrame, 4);
  std::memcpy(&avih[32], &layout.width, 4);
  std::memcpy(&avih[36], &layout.height, 4);
  out += avih;
  // Video stream list.
  PutId(out, "LIST");
  PutU32(out, 0);
  PutId(out, "strl");
  PutId(out, "strh");
  PutU32(out, 56);
  out += StreamHeaderBody("vids", layout.videoHandler);
  PutId(out, "strf");
  PutU32(out, 40);
  out.append(40, '\0');
  // Audio stream list.
  PutId(out, "LIST");
  PutU32(out, 0);
  PutId(out, "strl");
  PutId(out, "strh");
  PutU32(out, 56);
  out += StreamHeaderBody("auds", layout.audioHandler);
  PutId(out, "strf");
  PutU32(out, 18);
  out.append(18, '\0');
  // "movi", then the index.
  PutId(out, "LIST");
  PutU32(out, layout.index ? uint32_t(4 + movi.size()) : 0);
  PutId(out, "movi");
  out += movi;
  if (layout.index) {
    PutId(out, "idx1");
    PutU32(out, uint32_t(idx1.size()));
    out += idx1;
  }
  // A RIFF size leaves out the "RIFF" id and the size field itself, hence the 8. It is known only
  // now, so it replaces the zero written at offset 4.
  const uint32_t riffSize = uint32_t(out.size() - 8);
  std::memcpy(&out[4], &riffSize, 4);
  return out;
}

}  // namespace fixtures
