#pragma once
// Thins frames to a rate: a frame is allowed when at least 1000 / rate ms have passed since the
// last allowed one. Rate 0 allows every frame.
#include <cstdint>
#include <utility>

#include "MediaClock.h"

namespace tolvakit {

class CFrameRateLimiter {
 public:
  explicit CFrameRateLimiter(MediaClock clock = MultimediaTimeMs) : clock_(std::move(clock)) {}

  void SetFramesPerSecond(uint32_t framesPerSecond) { framesPerSecond_ = framesPerSecond; }
  uint32_t FramesPerSecond() const { return framesPerSecond_; }
  bool Allow();
  // Whether Allow would allow a frame now, without taking it.
  bool WouldAllow() const;

 private:
  MediaClock clock_;
  uint32_t framesPerSecond_ = 0;
  uint32_t lastAllowed_ = 0;
  bool anyAllowed_ = false;
};

}  // namespace tolvakit
