/*
 * Builds the exact bytes of an AVI file from a list of chunks, and reads such a file back while
 * checking that its sizes, chunks and index agree. Both work with a fixed header: the chunks start
 * at 2048, and index offsets count from the word "movi" at 2044. The byte helpers store the low
 * byte first and do not check positions, so callers keep them inside the string.
 */
#include "AviFacts.h"

namespace {

void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  Put32(s, 0, v);
  return s;
}
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::string ExpectedAvi(int width, int height, const char* fourcc, const std::vector<AviChunk>& chunks) {
  // Zero-filled, so header fields not set below are expected to be 0.
  std::string f(2048, '\0');
  auto tag = [&](size_t at, const char* t) { f.replace(at, 4, t, 4); };
  // Without chunks several size fields stay 0 and the result is the bare header of 2048 bytes.
  const bool any = !chunks.empty();
  uint32_t frames = 0, audioChunks = 0, audioBytes = 0;
  for (const AviChunk& c : chunks) {
    // Any id other than "01wb" counts as a video frame.
    if (c.id == "01wb") {
      ++audioChunks;
      audioBytes += static_cast<uint32_t>(c.data.size());
    } else {
      ++frames;
    }
  }
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  tag(0, "RIFF");
  tag(8, "AVI ");
  tag(12, "LIST");
  // List sizes count from the type word after them: 20 + 296 = 316, where the JUNK chunk begins.
  if (any) Put32(f, 16, 296);
  tag(20, "hdrl");
  tag(24, "avih");
  if (any) Put32(f, 28, 56);
  Put32(f, 32, 33333);
  Put32(f, 36, 614400);
  Put32(f, 44, 0x10);
  Put32(f, 48, frames);
  Put32(f, 56, audioChunks ? 2 : 1);
  Put32(f, 60, 30720);
  Put32(f, 64, w);
  Put32(f, 68, h);
  tag(88, "LIST");
  if (any) Put32(f, 92, 116);
  tag(96, "strl");
  tag(100, "strh");
  if (any) Put32(f, 104, 56);
  tag(108, "vids");
  tag(112, fourcc);
  Put32(f, 128, 1);
  Put32(f, 132, 30);
  Put32(f, 140, frames);
  Put32(f, 144, 131072);
  Put16(f, 160, w);
  Put16(f, 162, h);
  tag(164, "strf");
  Put32(f, 168, 40);
  Put32(f, 172, 40);
  Put32(f, 176, w);
  Put32(f, 180, h);
  Put16(f, 184, 1);
  Put16(f, 186, 24);
  tag(188, fourcc);
  Put32(f, 192, 921600);
  // The audio header's fields are written in either case; without audio its list is named JUNK, so
  // that readers skip it.
  tag(212, audioChunks ? "LIST" : "JUNK");
  if (any) Put32(f, 216, 96);
  tag(220, "strl");
  tag(224, "strh");
  if (any) Put32(f, 228, 56);
  tag(232, "auds");
  Put32(f, 252, 1);
  Put32(f, 256, 8000);
  Put32(f, 264, audioBytes);
  Put32(f, 276, 1);
  tag(288, "strf");
  if (any) Put32(f, 292, 20);
  Put16(f, 296, 7);
  Put16(f, 298, 1);
  Put32(f, 300, 8000);
  Put32(f, 304, 8000);
  Put16(f, 308, 1);
  Put16(f, 310, 8);
  tag(316, "JUNK");
  // Fills the header up to the movi list: 324 + 1712 = 2036.
  Put32(f, 320, 1712);
  tag(2036, "LIST");
  tag(2044, "movi");
  if (!any) return f;

  std::string index;
  for (const AviChunk& c : chunks) {
    // Taken before the chunk is added, so it points at the chunk's id; the first chunk gets 2048 -
    // 2044 = 4.
    const uint32_t offset = static_cast<uint32_t>(f.size() - 2044);
    f += c.id + Le32(static_cast<uint32_t>(c.data.size())) + c.data;
    // Chunks start at even positions. The pad byte is not in the stored length: 3 data bytes take
    // 12 in the file.
    if (f.size() % 2) f.push_back('\0');
    index += c.id + Le32(c.flags) + Le32(offset) + Le32(static_cast<uint32_t>(c.data.size()));
  }
  // Known only now that all chunks are in; the index that follows is not part of this list.
  Put32(f, 2040, static_cast<uint32_t>(f.size() - 2044));
  f += "idx1" + Le32(static_cast<uint32_t>(index.size())) + index;
  Put32(f, 4, static_cast<uint32_t>(f.size() - 8));
  return f;
}

AviReading ReadAvi(const std::string& f) {
  AviReading r;
  // Returns what has been read up to the failure together with the reason.
  auto fail = [&](const std::string& why) {
    r.problem = why;
    return r;
  };
  // The length is tested first, as the fixed header positions below are read without further
  // checks.
  if (f.size() < 2048 || f.compare(0, 4, "RIFF") != 0) return fail("no RIFF header");
  if (Get32(f, 4) != f.size() - 8) return fail("RIFF size is not the file size - 8");
  r.totalFrames = Get32(f, 48);
  r.streams = Get32(f, 56);
  // In 64 bits, so a huge stored size cannot wrap round and pass the test below, which also leaves
  // room for the index header.
  const uint64_t moviEnd = 2044ull + Get32(f, 2040);
  if (f.compare(2036, 4, "LIST") != 0 || f.compare(2044, 4, "movi") != 0 || moviEnd + 8 > f.size())
    return fail("movi list does not fit the file");
  std::vector<uint32_t> offsets;
  for (uint64_t at = 2048; at < moviEnd;) {
    if (at + 8 > moviEnd) return fail("chunk header runs past the movi list");
    const uint32_t length = Get32(f, at + 4);
    if (at + 8 + length > moviEnd) return fail("chunk data runs past the movi list");
    // Flags are stored only in the index, so they stay 0 until the chunk's entry has been checked.
    r.chunks.push_back({f.substr(at, 4), f.substr(at + 8, length), 0});
    offsets.push_back(static_cast<uint32_t>(at - 2044));
    at += 8 + length + (length % 2);
  }
  if (f.compare(moviEnd, 4, "idx1") != 0) return fail("no idx1 after the movi list");
  const uint32_t indexSize = Get32(f, moviEnd + 4);
  if (moviEnd + 8 + indexSize != f.size()) return fail("idx1 does not end the file");
  // An index entry is 16 bytes: id, flags, offset and length, four each.
  if (indexSize != r.chunks.size() * 16) return fail("idx1 entries differ from the movi chunks in number");
  for (size_t i = 0; i < r.chunks.size(); ++i) {
    const uint64_t e = moviEnd + 8 + i * 16;
    if (f.compare(e, 4, r.chunks[i].id) != 0 || Get32(f, e + 8) != offsets[i] ||
        Get32(f, e + 12) != r.chunks[i].data.size())
      return fail("idx1 entry " + std::to_string(i) + " does not match its chunk");
    r.chunks[i].flags = Get32(f, e + 4);
  }
  // Reached only when each index entry matches its chunk in id, offset and length.
  r.wellFormed = true;
  return r;
}
