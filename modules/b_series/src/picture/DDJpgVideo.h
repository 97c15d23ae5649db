#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "DirectDrawPrimary.h"
#include "OsdTextStamp.h"
#include "NamedMutex.h"
#include "PictureRecorder.h"
#include "picture/JpegDibDecoder.h"

namespace Gdiplus {
class Bitmap;
class Font;
class FontFamily;
class SolidBrush;
}  // namespace Gdiplus

namespace bseries {

struct CHttpDeviceContext;

// Turns each JPEG picture of a session into pixels in the client's window: decoded with libjpeg
// into a bitmap, the on-screen texts written onto the picture with GDI+, then stretched over the
// window's client area with GDI. All picture outputs of a process draw one at a time.
class CDDJpgVideo {
 public:
  static constexpr size_t kPictureBufferBytes = 1048576;

  explicit CDDJpgVideo(CHttpDeviceContext* context);
  ~CDDJpgVideo();
  CDDJpgVideo(const CDDJpgVideo&) = delete;
  CDDJpgVideo& operator=(const CDDJpgVideo&) = delete;

  // A null window stops drawing. The L build also sets up its DirectDraw objects for the window
  // (releasing those of the last window): 1 when that succeeded, else 0. The B build: 1.
  int SetWindow(HWND window);
  // Null texts stand for empty ones; the OSD flags come from the low bits of flags.
  void SetTexts(const char* first, const char* second, const char* address, unsigned flags);
  void SetOsdFlags(unsigned flags);
  // Bit 0 time, bit 1 the second flag, bit 2 address.
  unsigned OsdFlags() const;
  void SetSizeClass(int sizeClass) { sizeClass_ = sizeClass; }
  void SetPositionMode(int mode) { positionMode_ = mode; }
  int PositionMode() const { return positionMode_; }
  // Flags off, placeholder texts, no cached window DC, picture size 0, position mode 1.
  void ResetTexts();

  // A picture between decoding and showing. It holds this output's picture lock, so no other
  // thread's picture replaces the pixels in between.
  class Decoded {
   public:
    Decoded() = default;
    bool Ok() const { return ok_; }

   private:
    friend class CDDJpgVideo;
    std::unique_lock<std::mutex> hold_;
    bool ok_ = false;
  };

  // Decodes the picture into this output's bitmap. It takes no process-wide lock: decoding is
  // the costly step, and one camera's picture must never hold up another camera's.
  Decoded Decode(const uint8_t* jpeg, size_t length);
  // Under the drawing lock, writes the on-screen text onto a decoded picture and draws it into
  // the window (a picture that did not decode draws nothing: the window keeps the last one);
  // then hands the JPEG to the recorder when one is given.
  int Show(Decoded& picture, const uint8_t* jpeg, size_t length, PictureRecorder* recorder);
  // Decode and Show in one.
  int Draw(const uint8_t* jpeg, size_t length, PictureRecorder* recorder);
  // Frees the decoded picture's memory; the window keeps what it shows.
  void ReleasePicture();

  int Width() const { return width_; }
  const CDirectDrawPrimary& DirectDraw() const { return directDraw_; }
  int Height() const { return height_; }

 private:
  void Render(HWND window);
  HDC WindowDc(HWND window);
  void ReleaseWindowDc();
  void DrawOsdText(const std::string& text);
  bool RenderOsdText(uint32_t* pixels, const OsdTextStamp::Key& key, const Gdiplus::Font* font);
  // The text's tools, found once and kept: looking a font family up costs more than decoding.
  const Gdiplus::Font* OsdFont(float points);
  Gdiplus::Bitmap* TextTarget();

  CHttpDeviceContext* context_;
  NamedMutex drawLock_;
  HGLOBAL pictureBuffer_ = nullptr;
  ULONG_PTR gdiplusToken_ = 0;
  bool gdiplusStarted_ = false;

  // Taken on the drawing thread at the first picture after a reset, released there too.
  HDC windowDc_ = nullptr;
  HWND windowDcOwner_ = nullptr;
  std::atomic<bool> dropWindowDc_{false};

  mutable std::mutex textsMutex_;
  bool showTime_ = false;
  bool secondFlag_ = false;
  bool showAddress_ = false;
  std::string firstText_;
  std::string secondText_;
  std::string addressText_;
  int further1_ = 0;
  int further2_ = 255;

  std::atomic<int> positionMode_{1};
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::atomic<int> sizeClass_{-1};
  std::atomic<HWND> window_{nullptr};

  // Guards the decoder and the text target: each picture from its decoding to its drawing.
  std::mutex pictureMutex_;
  wvpicture::JpegDibDecoder decoder_;
  CDirectDrawPrimary directDraw_;

  // Used on the drawing thread only (under the picture lock).
  bool familyLooked_ = false;
  std::unique_ptr<Gdiplus::FontFamily> preferredFamily_;
  const Gdiplus::FontFamily* family_ = nullptr;
  std::unique_ptr<Gdiplus::Font> font_;
  float fontPoints_ = 0;
  std::unique_ptr<Gdiplus::SolidBrush> brush_;
  // GDI+'s view of the decoded picture's own pixels: the text goes straight into them.
  std::unique_ptr<Gdiplus::Bitmap> textTarget_;
  const void* textTargetBits_ = nullptr;
  OsdTextStamp textStamp_;
};

}  // namespace bseries
