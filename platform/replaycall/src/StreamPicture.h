#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace replaycall {

// What a frame shows. There is no decoder of the stream's video, so each frame draws a picture
// of the stream's state: its time, how many frames came, whether it is a key frame, and the size
// the stream's header names. Every frame looks different from the one before.
struct FrameState {
  uint32_t timeMs = 0;
  uint32_t count = 0;
  bool key = false;
  uint32_t width = 0;
  uint32_t height = 0;
};

class StreamPicture {
 public:
  static constexpr int kWidth = 352;
  static constexpr int kHeight = 288;

  StreamPicture();
  ~StreamPicture();
  StreamPicture(const StreamPicture&) = delete;
  StreamPicture& operator=(const StreamPicture&) = delete;

  void Draw(const FrameState& state);
  // Stretches the picture over the window's client area (the window may be gone).
  void Present(HWND window);
  // False when no frame was drawn yet or the file could not be written.
  bool Save(const std::string& path);

 private:
  std::mutex lock_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HFONT font_ = nullptr;
  void* bits_ = nullptr;
  bool drawn_ = false;
};

}  // namespace replaycall
