#pragma once
// Record files laid out as the playback server reads them (absolute ".avi" index offsets, no
// padding between chunks, "x264" video with "g726" or "g711" audio), made in memory. Tests
// write them to disk; the fuzzers take them as seeds.
#include <cstdint>
#include <string>
#include <vector>

#include "PlaybackProtocol.h"

namespace fixtures {

struct StreamFrame {
  std::string magic = PB_MAGIC_VIDEO;
  uint32_t timeMs = 0;
  uint32_t flag = 0;
  std::string payload;
  bool indexed = false;  // listed in the trailer's index
};

struct StreamFileLayout {
  uint32_t width = 640;
  uint32_t height = 480;
  uint32_t flag = 0;
  std::vector<StreamFrame> frames;
  bool trailer = true;
  uint32_t durationMs = 0;
  // Bytes between the last frame and the trailer, so short files still hold one.
  size_t padding = 0;
};

// Frames of `count` video frames of `size` bytes, `stepMs` apart, every `keyEvery`-th one
// indexed and flagged as a key frame; each payload tells its number in its first bytes.
std::vector<StreamFrame> VideoFrames(int count, size_t size, uint32_t stepMs, int keyEvery);

std::string MakeStreamFile(const StreamFileLayout& layout);

// The offset of frame `index` in a file made by MakeStreamFile.
uint64_t StreamFrameOffset(const StreamFileLayout& layout, size_t index);

struct AviChunk {
  bool video = true;
  std::string data;
  bool key = false;  // video: index flag 0x10
};

struct AviFileLayout {
  uint32_t usPerFrame = 40000;
  uint32_t width = 352;
  uint32_t height = 288;
  std::string videoHandler = "x264";
  std::string audioHandler = "g726";
  std::vector<AviChunk> chunks;
  bool index = true;  // false: a "movi" size of 0 and no "idx1"
};

// `count` video chunks (every `keyEvery`-th a key frame whose fifth byte is 0x67) with an
// audio chunk after every video chunk when `audio`.
std::vector<AviChunk> AviChunks(int count, size_t size, int keyEvery, bool audio);

std::string MakeAviFile(const AviFileLayout& layout);

// Where the first chunk header of "movi" lies in a file made by MakeAviFile.
uint64_t AviMoviStart();

}  // namespace fixtures
