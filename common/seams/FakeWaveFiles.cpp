/*
 * Stands in for a sound card with files in one folder. The constructor ends the folder with a
 * separator so that Path can simply join the names. Nothing is kept between calls, so a marker
 * file created or removed later counts at the next question.
 */
#include "seams/FakeWaveFiles.h"

#include <windows.h>

#include <cstdio>

namespace seams {

FakeWaveFiles::FakeWaveFiles(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '\\' && folder_.back() != '/') folder_ += '\\';
}

std::string FakeWaveFiles::Path(const char* name) const { return folder_ + name; }

bool FakeWaveFiles::OutputRefused() const {
  return GetFileAttributesA(Path("no-output").c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FakeWaveFiles::InputOpensLate() const {
  return GetFileAttributesA(Path("input-opens-late").c_str()) != INVALID_FILE_ATTRIBUTES;
}

void FakeWaveFiles::AppendPlayed(const void* bytes, size_t count) const {
  if (FILE* file = std::fopen(Path("played.pcm").c_str(), "ab")) {
    std::fwrite(bytes, 1, count, file);
    std::fclose(file);
  }
}

std::vector<char> FakeWaveFiles::ReadCapture() const {
  std::vector<char> capture;
  // A capture file that cannot be opened gives an empty result, just as an empty one does.
  if (FILE* file = std::fopen(Path("capture.pcm").c_str(), "rb")) {
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) capture.insert(capture.end(), chunk, chunk + got);
    std::fclose(file);
  }
  return capture;
}

}  // namespace seams
