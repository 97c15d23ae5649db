/*
 * Decodes JPEG pictures, stretches them over a window and keeps the latest one for redrawing and
 * snapshots. Show fills the decoder, and the other methods read its pixels under the same mutex,
 * so none of them meets a half-decoded picture. hasPicture_ guards the decoder's contents until
 * the first success.
 */
#include "PictureOutput.h"

#include "picture/BitmapFile.h"

namespace vxsdk {

void PictureOutput::SetWindow(HWND window) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  window_ = window;
}

HWND PictureOutput::Window() const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return window_;
}

bool PictureOutput::Show(const uint8_t* jpeg, size_t length, uint32_t frameNumber, const AfterDraw& afterDraw) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (!decoder_.Decode(jpeg, length)) return false;
  hasPicture_ = true;
  // The third value is the length of a row at four bytes a pixel: 2560 for a picture 640 wide.
  const VX_DecodedFrame frame{decoder_.Width(), decoder_.Height(), decoder_.Width() * 4, frameNumber, decoder_.Bits()};
  // The client may destroy its window at any time: a window that is gone is simply not drawn.
  HDC dc = window_ && IsWindow(window_) ? GetDC(window_) : nullptr;
  if (dc) DrawLocked(dc);
  // Runs with mutex_ held, so a callback can ask for a snapshot on this thread, while other
  // threads wait until it returns. It is called with a null DC when nothing could be drawn.
  if (afterDraw) afterDraw(dc, dc ? window_ : nullptr, frame);
  if (dc) ReleaseDC(window_, dc);
  return true;
}

void PictureOutput::DrawLocked(HDC dc) {
  RECT client;
  GetClientRect(window_, &client);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, decoder_.Width(), decoder_.Height(), decoder_.Bits(),
                &decoder_.Info(), DIB_RGB_COLORS, SRCCOPY);
}

void PictureOutput::Redraw() {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (!hasPicture_ || !window_ || !IsWindow(window_)) return;
  if (HDC dc = GetDC(window_)) {
    DrawLocked(dc);
    ReleaseDC(window_, dc);
  }
}

int PictureOutput::SaveBitmap(const std::string& path) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (!hasPicture_) return VX_ERR_SNAPSHOT;
  return wvpicture::WriteBitmapFile(path, decoder_.Width(), decoder_.Height(), static_cast<const uint8_t*>(decoder_.Bits()))
             ? VX_OK
             : VX_ERR_SNAPSHOT;
}

bool PictureOutput::PictureSize(int* width, int* height) const {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (!hasPicture_) return false;
  *width = decoder_.Width();
  *height = decoder_.Height();
  return true;
}

}  // namespace vxsdk
