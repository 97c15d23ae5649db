/*
 * Stamps date and time into a 24-bit picture and draws it into a window. Draw checks the picture
 * and opens the DrawDib context once; DrawHelper then stamps, works out the target rectangle,
 * draws, and remembers window and picture if the cache is enabled. DrawCache repeats that last
 * step from the remembered address, so the picture's memory must stay valid until ClearCache or
 * the next Draw. Nothing here takes a lock: calls on one object must not overlap.
 */
#include "VideoRender.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "LogSink.h"
#include "text/WideText.h"

namespace tolvakit {

using wvtext::WideFromUtf8;

namespace {

// Keeps the low 32 bits, which is what the %x in the log lines expects.
unsigned Address(const void* pointer) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

CVideoRender::CVideoRender() = default;

CVideoRender::~CVideoRender() {
  ReleaseOsd();
  if (drawDib_) DrawDibClose(drawDib_);
}

void CVideoRender::ClearCache() {
  cacheWindow_ = nullptr;
  cachePicture_ = nullptr;
  cacheWidth_ = cacheHeight_ = 0;
}

int CVideoRender::SetMargins(int left, int top, int right, int bottom) {
  margins_ = RECT{left, top, right, bottom};
  return 0;
}

int CVideoRender::SetStretch(int stretch) {
  stretch_ = stretch;
  // A changed stretch shows at once if a picture is remembered; new margins or stamp settings wait
  // for the next draw.
  if (cacheEnabled_) DrawCache();
  return 0;
}

int CVideoRender::SetOsd(int enabled, const std::string& text, COLORREF textColour, COLORREF background) {
  osdEnabled_ = enabled;
  osdText_ = WideFromUtf8(text);
  osdTextColour_ = textColour;
  osdBackground_ = background;
  return 0;
}

int CVideoRender::ReleaseOsd() {
  OsdHelper& osd = m_osdHelper;
  if (osd.dc) {
    // GDI does not delete an object that is selected into a device context, so the original font
    // and bitmap go back in first. Clearing the helper at the end makes a second call do nothing
    // and makes PrepareOsd build everything anew.
    if (osd.oldFont) SelectObject(osd.dc, osd.oldFont);
    if (osd.oldBitmap) SelectObject(osd.dc, osd.oldBitmap);
    DeleteDC(osd.dc);
  }
  if (osd.font) DeleteObject(osd.font);
  if (osd.bitmap) DeleteObject(osd.bitmap);
  osd = OsdHelper{};
  return 0;
}

int CVideoRender::Draw(HWND window, uint8_t* picture, int32_t width, int32_t height) {
  // The old address is forgotten before anything can fail, so a failed draw leaves nothing to
  // repaint from.
  ClearCache();
  // The side limit also bounds the size computed in DrawHelper: 2048 * 2048 * 3 is 12582912, well
  // within 32 bits.
  if (!picture || width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) {
    TK_LOG(kLogFailure, "skip CVideoRender::Draw,hWnd=0x%x,pVideoData=0x%x,width=%d,height=%d", Address(window),
           Address(picture), width, height);
    return -1;
  }
  if (!drawDib_) {
    drawDib_ = DrawDibOpen();
    if (!drawDib_) {
      TK_LOG(kLogFailure, "fail DrawDibOpen");
      return -1;
    }
  }
  return DrawHelper(window, picture, width, height);
}

int CVideoRender::DrawCache() {
  if (!cacheEnabled_ || !cacheWindow_ || !IsWindow(cacheWindow_) || !cachePicture_ || cacheWidth_ <= 0 ||
      cacheHeight_ <= 0)
    return -1;
  try {
    // The repaint stamps the current time again, over the earlier stamp in the same picture.
    return DrawHelper(cacheWindow_, cachePicture_, cacheWidth_, cacheHeight_);
  } catch (...) {
    TK_LOG(kLogFailure, "CVideoRender::DrawCache() try catch");
    return -1;
  }
}

int CVideoRender::DrawHelper(HWND window, uint8_t* picture, int32_t width, int32_t height) {
  if (!window || !picture) {
    TK_LOG(kLogFailure, "invalid param,hWnd=0x%x,pVideoData=0x%x", Address(window), Address(picture));
    return -1;
  }
  if (osdEnabled_) StampOsd(picture, width, height);
  RECT area;
  if (!Destination(window, width, height, &area)) {
    TK_LOG(kLogFailure, "CVideoRender::DrawHelper fail GetClientRect,hWnd=0x%x maybe invalid", Address(window));
    return -1;
  }
  HDC dc = GetDC(window);
  if (!dc) {
    TK_LOG(kLogFailure, "fail GetDC,error=%d", static_cast<int>(GetLastError()));
    return -1;
  }
  BITMAPINFOHEADER format{};
  format.biSize = sizeof format;
  format.biWidth = width;
  // A positive height tells GDI that the rows are bottom-up.
  format.biHeight = height;
  format.biPlanes = 1;
  format.biBitCount = 24;
  format.biCompression = BI_RGB;
  format.biSizeImage = static_cast<DWORD>(width * height * 3);
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  BOOL drawn;
  // The unscaled case goes through DrawDib, any other size through StretchDIBits.
  if (areaWidth == width && areaHeight == height) {
    drawn = DrawDibDraw(drawDib_, dc, area.left, area.top, areaWidth, areaHeight, &format, picture, 0, 0, width, height,
                        DDF_HALFTONE);
  } else {
    // Scaled pictures are averaged, not thinned: thin lines and text stay readable in a small view.
    SetStretchBltMode(dc, HALFTONE);
    // Windows asks for the brush origin to be set after choosing HALFTONE, or the brush pattern
    // may be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    drawn = StretchDIBits(dc, area.left, area.top, areaWidth, areaHeight, 0, 0, width, height, picture,
                          reinterpret_cast<const BITMAPINFO*>(&format), DIB_RGB_COLORS, SRCCOPY) != 0;
  }
  ReleaseDC(window, dc);
  if (!drawn) return -1;
  // Reached only after a successful draw, so both the rectangle and the cache describe something
  // that was really shown.
  lastDestination_ = area;
  if (cacheEnabled_) {
    cacheWindow_ = window;
    cachePicture_ = picture;
    cacheWidth_ = width;
    cacheHeight_ = height;
  }
  return 0;
}

bool CVideoRender::Destination(HWND window, int32_t width, int32_t height, RECT* area) const {
  if (!GetClientRect(window, area)) return false;
  area->left += margins_.left;
  area->top += margins_.top;
  area->right -= margins_.right;
  area->bottom -= margins_.bottom;
  // A 640 x 480 picture in an 800 x 600 client area without margins has 160 and 120 to spare,
  // giving 80, 60 to 720, 540. An odd spare of 5 takes 2 from each side, so the area stays one
  // pixel larger than the picture. A picture larger than the area has no spare and is shrunk to
  // fit.
  if (!stretch_) {
    const LONG spareWidth = (area->right - area->left) - width;
    if (spareWidth > 0) {
      area->left += spareWidth / 2;
      area->right -= spareWidth / 2;
    }
    const LONG spareHeight = (area->bottom - area->top) - height;
    if (spareHeight > 0) {
      area->top += spareHeight / 2;
      area->bottom -= spareHeight / 2;
    }
  }
  return true;
}

void CVideoRender::RepaintAround(HWND window, int32_t width, int32_t height) {
  RECT client, picture;
  if (!window || !GetClientRect(window, &client) || !Destination(window, width, height, &picture)) return;
  HRGN outside = CreateRectRgnIndirect(&client);
  HRGN covered = CreateRectRgnIndirect(&picture);
  // NULLREGION means the picture covers the whole client area and nothing needs erasing.
  if (outside && covered && CombineRgn(outside, outside, covered, RGN_DIFF) != NULLREGION)
    InvalidateRgn(window, outside, TRUE);
  if (outside) DeleteObject(outside);
  if (covered) DeleteObject(covered);
}

bool CVideoRender::PrepareOsd(int32_t width) {
  OsdHelper& osd = m_osdHelper;
  // The bitmap is kept from picture to picture and rebuilt only for a new width. After a failed
  // bitmap creation the context and width remain, so the same width keeps returning false until
  // ReleaseOsd.
  if (osd.dc && osd.width == width) return osd.m_pDibBits != nullptr;
  ReleaseOsd();
  HDC screen = GetDC(nullptr);
  osd.dc = CreateCompatibleDC(screen);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (!osd.dc) return false;
  // Ten points in pixels: at 96 per inch, 10 * 96 / 72 rounds to 13. The negative sign asks for
  // character height rather than cell height.
  osd.font = CreateFontW(-MulDiv(10, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  if (osd.font) osd.oldFont = SelectObject(osd.dc, osd.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(osd.dc, &metrics);
  // The band is one text line high in the selected font, so the font must be selected before it is
  // measured.
  osd.band = std::max<int32_t>(1, metrics.tmHeight);
  osd.width = width;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = osd.band;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  osd.bitmap = CreateDIBSection(osd.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!osd.bitmap) {
    TK_LOG(kLogFailure, "fail CreateDIBSection");
    return false;
  }
  osd.m_pDibBits = static_cast<uint8_t*>(bits);
  osd.oldBitmap = SelectObject(osd.dc, osd.bitmap);
  return true;
}

void CVideoRender::StampOsd(uint8_t* picture, int32_t width, int32_t height) {
  if (!PrepareOsd(width)) {
    if (!m_osdHelper.m_pDibBits) TK_LOG(kLogFailure, "invalid m_osdHelper.m_pDibBits");
    return;
  }
  OsdHelper& osd = m_osdHelper;
  // The picture is bottom-up: its top rows are the last ones in memory.
  const int32_t band = std::min(osd.band, height);
  const size_t pictureStride = static_cast<size_t>(width) * 3;
  // Rows of a DIB section are padded to four bytes, picture rows are not: at width 322 a row is
  // 966 bytes in the picture and 968 in the band.
  const size_t bandStride = (pictureStride + 3) & ~size_t{3};
  uint8_t* top = picture + static_cast<size_t>(height - band) * pictureStride;
  // The band is bottom-up too. For a picture lower than the band, only the band's top rows, last
  // in memory, are used.
  uint8_t* bandBits = osd.m_pDibBits + static_cast<size_t>(osd.band - band) * bandStride;
  for (int32_t row = 0; row < band; ++row)
    std::memcpy(bandBits + row * bandStride, top + row * pictureStride, pictureStride);
  GdiFlush();

  wchar_t stamp[64];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  std::wcsftime(stamp, sizeof stamp / sizeof stamp[0], L"%Y-%m-%d %H:%M:%S", &local);
  std::wstring text = osdText_.empty() ? stamp : osdText_ + L" " + stamp;
  SetTextColor(osd.dc, osdTextColour_);
  SetBkColor(osd.dc, osdBackground_);
  SetBkMode(osd.dc, OPAQUE);
  RECT area{0, 0, width, osd.band};
  // DT_NOPREFIX keeps an "&" in the text from being taken as an underline mark.
  DrawTextW(osd.dc, text.c_str(), static_cast<int>(text.size()), &area, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // GDI may still hold the text drawing in its batch; without the flush the copy below could read
  // rows without the stamp.
  GdiFlush();

  for (int32_t row = 0; row < band; ++row)
    std::memcpy(top + row * pictureStride, bandBits + row * bandStride, pictureStride);
}

}  // namespace tolvakit
