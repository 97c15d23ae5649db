#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "VxSdk.h"
#include "picture/JpegDibDecoder.h"

namespace vxsdk {

// Where a login's or a playback's pictures go: decoded, drawn stretched over the window's client
// area, and kept for snapshots. One picture at a time; safe to use from several threads.
class PictureOutput {
 public:
  // Called after a picture was decoded (and drawn, when there is a window), with the window's
  // DC while it is still open (null without a window).
  using AfterDraw = std::function<void(HDC dc, HWND window, const VX_DecodedFrame& frame)>;

  void SetWindow(HWND window);
  HWND Window() const;

  // False when the data is no whole picture; the previous picture stays then.
  bool Show(const uint8_t* jpeg, size_t length, uint32_t frameNumber, const AfterDraw& afterDraw);
  // Draws the current picture again (a window that was covered shows it again).
  void Redraw();
  // The current picture as a 24-bit BMP file: VX_OK, or VX_ERR_SNAPSHOT without a picture or
  // when the file cannot be written.
  int SaveBitmap(const std::string& path) const;
  bool PictureSize(int* width, int* height) const;

 private:
  void DrawLocked(HDC dc);

  mutable std::recursive_mutex mutex_;  // a draw callback may ask for a snapshot
  HWND window_ = nullptr;
  bool hasPicture_ = false;
  wvpicture::JpegDibDecoder decoder_;
};

}  // namespace vxsdk
