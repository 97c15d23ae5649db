/*
 * Fills the fixed 2048-byte start of an AVI file by putting little-endian numbers and
 * four-character tags at absolute offsets in a zeroed buffer. The layout stays the same whatever
 * the values, so a header built with the final counts can overwrite an earlier one in place. Each
 * list size has to agree with the offsets of the tags around it, so moving a field means changing
 * those sizes too.
 */
#include "AviHeader.h"

#include <cstring>

namespace tolvakit {

namespace {

class HeaderBytes {
 public:
  explicit HeaderBytes(uint8_t* bytes) : bytes_(bytes) {}
  void U32(uint32_t offset, uint32_t value) {
    // The lowest byte goes first on any host: 614400 (0x00096000) is stored as 00 60 09 00.
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  void U16(uint32_t offset, uint32_t value) {
    bytes_[offset] = static_cast<uint8_t>(value);
    bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
  }
  void Tag(uint32_t offset, const char* tag) { std::memcpy(bytes_ + offset, tag, 4); }

 private:
  uint8_t* bytes_;
};

}  // namespace

uint32_t FourccOf(const char* text) {
  uint32_t value = 0;
  // The first character lands in the lowest byte, so U32 writes the text in reading order: "MJPG"
  // becomes 0x47504A4D. A shorter text leaves the upper bytes 0.
  for (int i = 0; i < 4 && text[i]; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * i);
  return value;
}

void BuildAviHeader(const AviHeaderValues& v, uint8_t (&header)[kAviHeaderSize]) {
  std::memset(header, 0, sizeof header);
  HeaderBytes h(header);
  const bool sized = v.hasChunks;
  const bool hasAudio = v.audioChunks > 0;

  h.Tag(0, "RIFF");
  h.U32(4, sized ? v.riffSize : 0);
  h.Tag(8, "AVI ");
  h.Tag(12, "LIST");
  // Counts from the "hdrl" tag at 20 up to the padding chunk at 316.
  h.U32(16, sized ? 296 : 0);
  h.Tag(20, "hdrl");

  h.Tag(24, "avih");
  h.U32(28, sized ? 56 : 0);
  h.U32(32, 1000000 / kAviFramesPerSecond);
  h.U32(36, 614400);
  h.U32(44, 0x10);  // has an index
  h.U32(48, v.videoChunks);
  h.U32(56, hasAudio ? 2 : 1);
  h.U32(60, 30720);
  h.U32(64, static_cast<uint32_t>(v.width));
  h.U32(68, static_cast<uint32_t>(v.height));

  h.Tag(88, "LIST");
  h.U32(92, sized ? 116 : 0);
  h.Tag(96, "strl");
  h.Tag(100, "strh");
  h.U32(104, sized ? 56 : 0);
  h.Tag(108, "vids");
  h.U32(112, v.fourcc);
  h.U32(128, 1);
  h.U32(132, kAviFramesPerSecond);
  h.U32(140, v.videoChunks);
  h.U32(144, 131072);
  h.U16(160, static_cast<uint32_t>(v.width));
  h.U16(162, static_cast<uint32_t>(v.height));
  h.Tag(164, "strf");
  h.U32(168, 40);
  h.U32(172, 40);
  h.U32(176, static_cast<uint32_t>(v.width));
  h.U32(180, static_cast<uint32_t>(v.height));
  h.U16(184, 1);
  h.U16(186, 24);
  h.U32(188, v.fourcc);
  h.U32(192, 921600);

  // Players skip the audio stream list while it is "JUNK".
  h.Tag(212, hasAudio ? "LIST" : "JUNK");
  h.U32(216, sized ? 96 : 0);
  h.Tag(220, "strl");
  h.Tag(224, "strh");
  h.U32(228, sized ? 56 : 0);
  h.Tag(232, "auds");
  h.U32(252, 1);
  h.U32(256, 8000);
  h.U32(264, v.audioBytes);
  h.U32(276, 1);
  h.Tag(288, "strf");
  h.U32(292, sized ? 20 : 0);
  h.U16(296, 7);  // mu-law
  h.U16(298, 1);
  h.U32(300, 8000);
  h.U32(304, 8000);
  h.U16(308, 1);
  h.U16(310, 8);

  h.Tag(316, "JUNK");
  // The padding's data starts at 324 and 324 + 1712 = 2036, where the "movi" list begins.
  h.U32(320, 1712);
  h.Tag(2036, "LIST");
  h.U32(2040, sized ? v.moviSize : 0);
  h.Tag(2044, "movi");
}

}  // namespace tolvakit
