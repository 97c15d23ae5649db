#pragma once
// The first 2048 bytes of the SDK's AVI files: main header, a video stream (30 frames per
// second), a mu-law audio stream list that is "JUNK" until sound was written, padding, and the
// start of the "movi" list.
#include <cstdint>

namespace tolvakit {

constexpr uint32_t kAviHeaderSize = 2048;
constexpr uint32_t kAviMoviListOffset = 2044;  // chunk offsets in the index count from here
constexpr uint32_t kAviFramesPerSecond = 30;

struct AviHeaderValues {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t fourcc = 0;
  uint32_t videoChunks = 0;
  uint32_t audioChunks = 0;
  uint32_t audioBytes = 0;
  // With no chunk in the file every list and chunk size stays 0.
  bool hasChunks = false;
  uint32_t riffSize = 0;  // file size - 8
  uint32_t moviSize = 0;  // file size before the index - 2044
};

void BuildAviHeader(const AviHeaderValues& values, uint8_t (&header)[kAviHeaderSize]);

uint32_t FourccOf(const char* text);

}  // namespace tolvakit
