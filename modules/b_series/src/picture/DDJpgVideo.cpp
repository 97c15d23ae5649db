/*
 * Turns a JPEG into pixels, writes the time and address text onto them and stretches the result
 * over the client's window. Decode takes the picture lock and leaves it in the Decoded it returns;
 * Show draws under the drawing lock, gives the picture lock back and passes the JPEG on to the
 * recorder. Window, size and position are atomics and the texts have a mutex of their own, so they
 * can be changed from other threads while pictures are being drawn.
 */
#include "DDJpgVideo.h"

#include <cstring>
#include <vector>

// GDI+ needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <objidl.h>
#include <gdiplus.h>

#include "OsdLayout.h"
#include "SeriesTraits.h"

namespace bseries {

namespace {

constexpr char kPlaceholderTime[] = "2008/12/12";
constexpr char kPlaceholderName[] = "MyIPCam";
constexpr char kPlaceholderAddress[] = "192.168.1.88";
// "Hei Ti", the text face the cameras' own viewers use.
const wchar_t kOsdFontFamily[] = L"\u9ED1\u4F53";
// Opaque blue: alpha 0xFF, red 0, green 0, blue 0xFF.
constexpr Gdiplus::ARGB kOsdColour = 0xFF0000FF;

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The first call only measures. Because the source length is explicit, no terminator is counted
  // or written, and the string gets exactly length characters.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

}  // namespace

CDDJpgVideo::CDDJpgVideo(CHttpDeviceContext* context)
    : context_(context), drawLock_(kPictureOutputMutexName), textStamp_(kOsdColour) {
  pictureBuffer_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPictureBufferBytes);
  Gdiplus::GdiplusStartupInput input;
  gdiplusStarted_ = Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr) == Gdiplus::Ok;
  ResetTexts();
}

CDDJpgVideo::~CDDJpgVideo() {
  window_ = nullptr;
  ReleaseWindowDc();
  if (pictureBuffer_) GlobalFree(pictureBuffer_);
  // Every GDI+ object goes before GDI+ itself.
  textTarget_.reset();
  brush_.reset();
  font_.reset();
  preferredFamily_.reset();
  if (gdiplusStarted_) Gdiplus::GdiplusShutdown(gdiplusToken_);
}

int CDDJpgVideo::SetWindow(HWND window) {
  // The cached DC is only marked here and released by WindowDc at the next drawing, since Windows
  // wants ReleaseDC called on the thread that called GetDC.
  if (window_.exchange(window) != window) dropWindowDc_ = true;
  if constexpr (kUsesDirectDraw) return directDraw_.Prepare(window);
  return 1;
}

void CDDJpgVideo::SetTexts(const char* first, const char* second, const char* address, unsigned flags) {
  {
    std::lock_guard<std::mutex> hold(textsMutex_);
    firstText_ = first ? first : "";
    secondText_ = second ? second : "";
    addressText_ = address ? address : "";
  }
  // SetOsdFlags locks textsMutex_ itself, and the mutex is not recursive, so the block above has
  // to end first.
  SetOsdFlags(flags);
}

void CDDJpgVideo::SetOsdFlags(unsigned flags) {
  std::lock_guard<std::mutex> hold(textsMutex_);
  showTime_ = (flags & kOsdTimeBit) != 0;
  secondFlag_ = (flags & kOsdSecondBit) != 0;
  showAddress_ = (flags & kOsdAddressBit) != 0;
}

unsigned CDDJpgVideo::OsdFlags() const {
  std::lock_guard<std::mutex> hold(textsMutex_);
  return (showTime_ ? kOsdTimeBit : 0) | (secondFlag_ ? kOsdSecondBit : 0) | (showAddress_ ? kOsdAddressBit : 0);
}

void CDDJpgVideo::ResetTexts() {
  {
    std::lock_guard<std::mutex> hold(textsMutex_);
    showTime_ = secondFlag_ = showAddress_ = false;
    further1_ = 0;
    further2_ = 255;
    firstText_ = kPlaceholderTime;
    secondText_ = kPlaceholderName;
    addressText_ = kPlaceholderAddress;
  }
  dropWindowDc_ = true;
  width_ = 0;
  height_ = 0;
  positionMode_ = kOsdBottomLeft;
}

CDDJpgVideo::Decoded CDDJpgVideo::Decode(const uint8_t* jpeg, size_t length) {
  Decoded picture;
  // The lock travels out in the result. A thread must show or drop its Decoded before it decodes
  // again on this output, or it waits for itself.
  picture.hold_ = std::unique_lock<std::mutex>(pictureMutex_);
  // A refusal still returns with the lock held and ok_ false, so Show draws nothing. The bound is
  // strict: 1048575 bytes are accepted, 1048576 are not.
  if (!window_ || !jpeg || length == 0 || length >= kPictureBufferBytes || !pictureBuffer_) return picture;
  void* buffer = GlobalLock(pictureBuffer_);
  if (!buffer) return picture;
  std::memcpy(buffer, jpeg, length);
  picture.ok_ = decoder_.Decode(static_cast<const uint8_t*>(buffer), length);
  GlobalUnlock(pictureBuffer_);
  if (picture.ok_) {
    width_ = decoder_.Width();
    height_ = decoder_.Height();
  }
  return picture;
}

int CDDJpgVideo::Show(Decoded& picture, const uint8_t* jpeg, size_t length, PictureRecorder* recorder) {
  {
    NamedMutexHold hold(drawLock_);
    // Read once, so the test and the drawing use the same window even when SetWindow runs in
    // between.
    const HWND window = window_;
    if (picture.ok_ && window) Render(window);
    directDraw_.ClearReady();
  }
  // Assigning an empty lock frees the picture mutex before the recorder runs, so recording does
  // not hold up the next decode. The recorder gets the JPEG bytes, not the bitmap, and therefore
  // no on-screen text.
  picture.hold_ = std::unique_lock<std::mutex>();
  if (recorder) {
    recorder->MarkHasVideo();
    recorder->PutVideo(jpeg, length, width_, height_);
  }
  return 1;
}

int CDDJpgVideo::Draw(const uint8_t* jpeg, size_t length, PictureRecorder* recorder) {
  Decoded picture = Decode(jpeg, length);
  return Show(picture, jpeg, length, recorder);
}

void CDDJpgVideo::ReleasePicture() {
  std::lock_guard<std::mutex> hold(pictureMutex_);
  // The text target lies over the decoder's pixels, so it goes before the decoder releases them.
  textTarget_.reset();
  textTargetBits_ = nullptr;
  textStamp_.Forget();
  decoder_.Release();
}

HDC CDDJpgVideo::WindowDc(HWND window) {
  // The exchange clears the request while reading it, so one request releases the DC once and
  // later pictures reuse the new one.
  if (dropWindowDc_.exchange(false) || windowDcOwner_ != window) ReleaseWindowDc();
  if (!windowDc_) {
    windowDc_ = GetDC(window);
    windowDcOwner_ = windowDc_ ? window : nullptr;
    // COLORONCOLOR drops surplus pixel rows and columns instead of blending them. The mode belongs
    // to the DC, so setting it once per DC is enough.
    if (windowDc_) SetStretchBltMode(windowDc_, COLORONCOLOR);
  }
  return windowDc_;
}

void CDDJpgVideo::ReleaseWindowDc() {
  if (windowDc_) ReleaseDC(windowDcOwner_, windowDc_);
  windowDc_ = nullptr;
  windowDcOwner_ = nullptr;
}

void CDDJpgVideo::Render(HWND window) {
  HDC dc = WindowDc(window);
  RECT client;
  if (!dc || !GetClientRect(window, &client)) return;

  std::string text;
  {
    // The text is composed under the lock but drawn after it, so callers setting texts do not wait
    // for GDI+.
    std::lock_guard<std::mutex> hold(textsMutex_);
    if (showTime_ || showAddress_)
      text = ComposeOsdText(showTime_, showAddress_, showTime_ ? OsdTimeText() : std::string(), addressText_);
  }
  if (!text.empty()) DrawOsdText(text);

  // GDI batches calls per thread; the flush completes pending ones before the bitmap's bits are
  // read.
  GdiFlush();
  StretchDIBits(dc, 0, 0, client.right - client.left, client.bottom - client.top, 0, 0, decoder_.Width(),
                decoder_.Height(), decoder_.Bits(), &decoder_.Info(), DIB_RGB_COLORS, SRCCOPY);
}

const Gdiplus::Font* CDDJpgVideo::OsdFont(float points) {
  // Set before the search, so a failed family lookup is not repeated for each picture. The font is
  // rebuilt only when the point size changes or the last attempt left none.
  if (!familyLooked_) {
    familyLooked_ = true;
    preferredFamily_.reset(new Gdiplus::FontFamily(kOsdFontFamily));
    // family_ owns nothing: it points at preferredFamily_ or at the generic family that GDI+
    // itself keeps.
    family_ = preferredFamily_->GetLastStatus() == Gdiplus::Ok ? preferredFamily_.get()
                                                                : Gdiplus::FontFamily::GenericSansSerif();
    if (family_ && family_->GetLastStatus() != Gdiplus::Ok) family_ = nullptr;
  }
  if (!family_) return nullptr;
  if (!font_ || fontPoints_ != points) {
    font_.reset(new Gdiplus::Font(family_, points, Gdiplus::FontStyleBold, Gdiplus::UnitPoint));
    fontPoints_ = points;
    if (font_->GetLastStatus() != Gdiplus::Ok) font_.reset();
  }
  return font_.get();
}

Gdiplus::Bitmap* CDDJpgVideo::TextTarget() {
  // A new picture size may get its bitmap at the old one's address: the size decides as well.
  if (!textTarget_ || textTargetBits_ != decoder_.Bits() || textTarget_->GetWidth() != UINT(decoder_.Width()) ||
      textTarget_->GetHeight() != UINT(decoder_.Height())) {
    // The stride is four bytes a pixel: a picture 640 wide has rows of 2560 bytes.
    textTarget_.reset(new Gdiplus::Bitmap(decoder_.Width(), decoder_.Height(), decoder_.Width() * 4,
                                          PixelFormat32bppRGB, static_cast<BYTE*>(const_cast<void*>(decoder_.Bits()))));
    textTargetBits_ = decoder_.Bits();
    if (textTarget_->GetLastStatus() != Gdiplus::Ok) textTarget_.reset();
  }
  return textTarget_.get();
}

void CDDJpgVideo::DrawOsdText(const std::string& text) {
  if (!gdiplusStarted_) return;
  const OsdPlacement place = PlaceOsdText(positionMode_, sizeClass_, decoder_.Width(), decoder_.Height());
  OsdTextStamp::Key key;
  // The key gathers what decides the text's look and place: a change of wording, position, point
  // size or picture size makes a different key.
  key.text = Widen(text);
  key.x = place.x;
  key.y = place.y;
  key.points = place.points;
  key.width = decoder_.Width();
  key.height = decoder_.Height();
  auto* pixels = static_cast<uint32_t*>(const_cast<void*>(decoder_.Bits()));
  // When Apply returns true the work ends here, without font or GDI+ drawing. Otherwise
  // DrawAndLearn calls back into RenderOsdText with the buffer to draw into.
  if (!pixels || textStamp_.Apply(key, pixels)) return;
  const Gdiplus::Font* font = OsdFont(place.points);
  if (!font) return;
  textStamp_.DrawAndLearn(key, pixels, [&](uint32_t* into) { return RenderOsdText(into, key, font); });
}

// The kept bitmap serves the decoder's own pixels; another buffer gets a temporary one of the
// key's size. scratch is declared before graphics, so it is destroyed after the Graphics that
// draws on it.
bool CDDJpgVideo::RenderOsdText(uint32_t* pixels, const OsdTextStamp::Key& key, const Gdiplus::Font* font) {
  std::unique_ptr<Gdiplus::Bitmap> scratch;
  Gdiplus::Bitmap* target = nullptr;
  if (pixels == decoder_.Bits()) {
    target = TextTarget();
  } else {
    scratch.reset(new Gdiplus::Bitmap(key.width, key.height, key.width * 4, PixelFormat32bppRGB,
                                      reinterpret_cast<BYTE*>(pixels)));
    if (scratch->GetLastStatus() == Gdiplus::Ok) target = scratch.get();
  }
  if (!target) return false;
  if (!brush_) brush_.reset(new Gdiplus::SolidBrush(Gdiplus::Color(kOsdColour)));
  Gdiplus::Graphics graphics(target);
  return graphics.DrawString(key.text.c_str(), static_cast<INT>(key.text.size()), font,
                             Gdiplus::PointF(static_cast<Gdiplus::REAL>(key.x), static_cast<Gdiplus::REAL>(key.y)),
                             brush_.get()) == Gdiplus::Ok;
}

}  // namespace bseries
