/*
 * Reads the few facts the recorder tests need out of an AVI file held in memory. ReadAviFacts
 * checks the RIFF and AVI marks, then Walk goes through the chunks and fills the facts,
 * remembering the latest stream type so that a format chunk is read for the right stream.
 */
#include "AviFacts.h"

#include <cstring>

#include "support/TempDir.h"

namespace {

// Little-endian; a read past the end gives 0.
uint32_t U32(const std::string& d, size_t at) {
  if (at + 4 > d.size()) return 0;
  return uint8_t(d[at]) | uint8_t(d[at + 1]) << 8 | uint8_t(d[at + 2]) << 16 | uint32_t(uint8_t(d[at + 3])) << 24;
}

// Walks the chunks in [begin, end), descending into LIST chunks.
void Walk(const std::string& d, size_t begin, size_t end, AviFacts& facts, std::string& streamType) {
  size_t at = begin;
  while (at + 8 <= end && at + 8 <= d.size()) {
    const std::string id = d.substr(at, 4);
    const uint32_t size = U32(d, at + 4);
    const size_t data = at + 8;
    if (id == "LIST") {
      const std::string type = d.substr(data, 4);
      // The picture and sound data need no visit, since the index lists their chunks and sizes.
      if (type != "movi") Walk(d, data + 4, data + size, facts, streamType);
    } else if (id == "strh") {
      streamType = d.substr(data, 4);
      if (streamType == "vids") {
        facts.videoScale = U32(d, data + 20);
        facts.videoRate = U32(d, data + 24);
        facts.videoLength = U32(d, data + 32);
      } else if (streamType == "auds") {
        facts.hasAudio = true;
      }
    } else if (id == "strf" && streamType == "vids") {
      facts.width = static_cast<int>(U32(d, data + 4));
      facts.height = static_cast<int>(U32(d, data + 8));
    } else if (id == "idx1") {
      // The stream headers come before the index, so the rate is known by now.
      facts.ok = facts.videoRate != 0;
      for (size_t e = data; e + 16 <= data + size && e + 16 <= d.size(); e += 16) {
        const std::string entry = d.substr(e, 4);
        if (entry == "00dc") ++facts.videoChunks;
        if (entry == "01wb") {
          ++facts.audioChunks;
          facts.audioBytes += U32(d, e + 12);
        }
      }
    }
    // Chunks are padded to even length: a size of 7 moves on by 16.
    at = data + size + (size & 1);
  }
}

}  // namespace

AviFacts ReadAviFacts(const std::string& path) {
  AviFacts facts;
  const std::string d = testing_support::ReadFileBytes(path);
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "AVI ") != 0) return facts;
  std::string streamType;
  Walk(d, 12, d.size(), facts, streamType);
  return facts;
}
