#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class AviWriter;

namespace vxsdk {

// A login's recording: the device's JPEG pictures as they arrive, as MJPEG in an AVI file at
// the path the caller named, whatever its extension. The file's rate is that of the whole
// recording, set when it is closed.
class LiveRecorder {
 public:
  enum class Outcome { kGoesOn, kDone, kFailed, kIdle };

  LiveRecorder();
  ~LiveRecorder();

  // VX_OK; VX_ERR_RECORDING while one runs; VX_ERR_START_RECORD when the file cannot be made.
  // seconds 0 or less: until Stop.
  int Start(const std::string& path, int seconds);
  // Adds one picture; kDone when the recording reached its length and kFailed when the file could
  // not be written (the file is closed then in both cases).
  Outcome Add(const uint8_t* jpeg, size_t length);
  // Ends a recording whose length has passed even when no picture comes to end it: kDone (or
  // kFailed when closing failed), else kGoesOn or kIdle.
  Outcome EndIfDue();
  // VX_OK also when nothing was recording; VX_ERR_STOP_RECORD when closing the file failed.
  int Stop();
  bool Recording() const;

 private:
  bool CloseLocked();

  mutable std::mutex mutex_;
  std::unique_ptr<AviWriter> writer_;
  ULONGLONG startTick_ = 0;
  ULONGLONG firstFrameTick_ = 0;
  ULONGLONG lastFrameTick_ = 0;
  ULONGLONG lengthMs_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The size a JPEG picture declares in its frame header; false when there is none.
bool ReadJpegSize(const uint8_t* data, size_t length, int* width, int* height);

}  // namespace vxsdk
