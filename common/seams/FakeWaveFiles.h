#pragma once
// The fake sound card of the fake-wave seam (Seams.h) as files in the seam's folder, shared by
// every library that plays or captures sound: what is played is appended to "played.pcm",
// capture hands out the bytes of "capture.pcm" once, a file "no-output" makes the output
// fail to open, and a file "input-opens-late" makes the input take seconds to open.
#include <string>
#include <vector>

namespace seams {

class FakeWaveFiles {
 public:
  explicit FakeWaveFiles(std::string folder);

  bool OutputRefused() const;
  bool InputOpensLate() const;
  void AppendPlayed(const void* bytes, size_t count) const;
  std::vector<char> ReadCapture() const;

 private:
  std::string Path(const char* name) const;

  std::string folder_;
};

}  // namespace seams
