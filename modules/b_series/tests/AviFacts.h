#pragma once
#include <cstdint>
#include <string>

// What a test needs to know of an AVI file, read from its headers and index.
struct AviFacts {
  bool ok = false;  // a RIFF AVI with a video stream header and an index
  uint32_t videoRate = 0;
  uint32_t videoScale = 0;
  uint32_t videoLength = 0;
  int width = 0;
  int height = 0;
  bool hasAudio = false;
  uint32_t videoChunks = 0;  // "00dc" entries of the index
  uint32_t audioChunks = 0;  // "01wb" entries
  uint64_t audioBytes = 0;
  double Fps() const { return videoScale ? double(videoRate) / videoScale : 0; }
};

AviFacts ReadAviFacts(const std::string& path);
