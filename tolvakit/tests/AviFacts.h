#pragma once
// What the AVI writer's files must hold, built from the file layout on its own, and a reader
// that checks a file's lists, chunks and index against each other.
#include <cstdint>
#include <string>
#include <vector>

struct AviChunk {
  std::string id;
  std::string data;
  uint32_t flags;
};

// The whole file the writer must leave for these chunks, in this order.
std::string ExpectedAvi(int width, int height, const char* fourcc, const std::vector<AviChunk>& chunks);

struct AviReading {
  bool wellFormed = false;
  std::string problem;
  uint32_t totalFrames = 0;
  uint32_t streams = 0;
  std::vector<AviChunk> chunks;  // from the movi list, flags taken from the index
};

// Checks the RIFF and movi sizes against the file and that the index lists exactly the chunks
// of the movi list, in order, at their offsets and lengths.
AviReading ReadAvi(const std::string& file);
