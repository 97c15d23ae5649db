#pragma once
// Draws one camera's decoded pictures into its user's window, after stamping the local date and
// time (behind an optional text) into the picture's top right corner. The last picture drawn
// is remembered (by address: it stays in the decoder's buffer) so the window can be repainted
// without a new frame.
#include <windows.h>
#include <vfw.h>

#include <cstdint>
#include <string>

namespace tolvakit {

class CVideoRender {
 public:
  static constexpr int32_t kLargestSide = 2048;

  CVideoRender();
  ~CVideoRender();
  CVideoRender(const CVideoRender&) = delete;
  CVideoRender& operator=(const CVideoRender&) = delete;

  // picture: bottom-up 24-bit blue-green-red rows of width * 3 bytes; the stamp is written into
  // it. 0 when drawn, else -1.
  int Draw(HWND window, uint8_t* picture, int32_t width, int32_t height);
  int DrawCache();
  void ClearCache();
  void EnableCache(bool enabled) { cacheEnabled_ = enabled; }
  int SetMargins(int left, int top, int right, int bottom);
  int SetStretch(int stretch);
  // text is UTF-8; colours are COLORREFs.
  int SetOsd(int enabled, const std::string& text, COLORREF textColour, COLORREF background);
  int ReleaseOsd();

  // Where the last picture went in its window's client area (after margins and centring).
  RECT LastDestination() const { return lastDestination_; }
  // A picture of a new size: only the part of the window's client area that a picture of this
  // size does not cover is repainted (erased), so the picture itself never flickers.
  void RepaintAround(HWND window, int32_t width, int32_t height);

 private:
  int DrawHelper(HWND window, uint8_t* picture, int32_t width, int32_t height);
  // The rectangle a picture of this size is drawn to: the client area less the margins, centred
  // when not stretched. False when the window has no client area.
  bool Destination(HWND window, int32_t width, int32_t height, RECT* area) const;
  void StampOsd(uint8_t* picture, int32_t width, int32_t height);
  bool PrepareOsd(int32_t width);

  HWND cacheWindow_ = nullptr;
  uint8_t* cachePicture_ = nullptr;
  int32_t cacheWidth_ = 0;
  int32_t cacheHeight_ = 0;
  bool cacheEnabled_ = false;
  HDRAWDIB drawDib_ = nullptr;
  RECT margins_{};
  int stretch_ = 1;
  RECT lastDestination_{};

  int osdEnabled_ = 1;
  std::wstring osdText_;
  COLORREF osdTextColour_ = RGB(255, 255, 255);
  COLORREF osdBackground_ = RGB(0, 0, 0);
  // Only the band of rows the text covers goes through the drawing bitmap.
  struct OsdHelper {
    HBITMAP bitmap = nullptr;
    uint8_t* m_pDibBits = nullptr;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HGDIOBJ oldFont = nullptr;
    int32_t width = 0;
    int32_t band = 0;  // rows of the text band
  } m_osdHelper;
};

}  // namespace tolvakit
