/*
 * Keeps a rectangle of the parent's client area as a button and paints it straight onto the
 * parent. DrawBkTips must come first: it creates the GDI+ graphics and three pictures from one
 * bitmap, and without them SetFocus paints nothing. SetFocus then picks the normal, glowing or
 * darkened picture from the stored flags and draws the caption over it. Labels take another path,
 * through plain GDI in DrawLabel, and need only the parent window. ReflushDC joins both paths and
 * repaints from stored state.
 */
#include "panelkit/skin/CButtonRect.h"

#include <cmath>
#include <cstring>
#include <string>

#include "mfc/gdi/CBitmap.h"
#include "mfc/window/CWnd.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/skin/ButtonRectMath.h"
#include "panelkit/skin/GdiplusSession.h"

namespace {

// Counts UTF-16 units, not UTF-8 bytes, since widths are estimated per character: an accented
// letter of two bytes counts once.
int CharacterCount(const char* text) { return static_cast<int>(AfxWide(text).size()); }

// A copy of bitmap's picture in which every colour channel is changed by channelAt(value,
// distance from the picture's centre).
void ShadeFromCentre(Gdiplus::Bitmap* bitmap, int (*channelAt)(int, double)) {
  const int width = static_cast<int>(bitmap->GetWidth());
  const int height = static_cast<int>(bitmap->GetHeight());
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  // Locking as 32-bit ARGB gives four bytes per pixel whatever the picture's own format, which the
  // x * 4 step below relies on.
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                       PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
    return;
  }
  const int cx = width / 2;
  const int cy = height / 2;
  for (int y = 0; y < height; ++y) {
    // The row start is computed from Stride, not width * 4, because rows can be padded and the
    // stride can be negative.
    auto* row = reinterpret_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x) {
      BYTE* pixel = row + x * 4;
      const double distance = std::sqrt(static_cast<double>((x - cx) * (x - cx) + (y - cy) * (y - cy)));
      // Bytes 0 to 2 are blue, green and red. With GlowChannel, a value of 100 at distance 150
      // becomes 100 + 0.5 * 50 = 125.
      for (int channel = 0; channel < 3; ++channel) {
        pixel[channel] = static_cast<BYTE>(channelAt(pixel[channel], distance));
      }
      pixel[3] = 255;  // pictures from a bitmap handle are opaque
    }
  }
  bitmap->UnlockBits(&data);
}

Gdiplus::StringAlignment AlignmentOf(int alignment) {
  switch (alignment) {
    case 0: return Gdiplus::StringAlignmentNear;
    case 2: return Gdiplus::StringAlignmentFar;
    default: return Gdiplus::StringAlignmentCenter;
  }
}

// A width of 0 lets GDI choose the width that fits the height. The caller owns the font and must
// delete it.
HFONT MakeFont(int height, int width, int weight) {
  return CreateFontW(height, width, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
}

// The parent's text metrics, read from its window DC (without the button's font).
bool ParentMetrics(HWND parent, TEXTMETRICW& metrics) {
  HDC dc = GetDC(parent);
  if (!dc) return false;
  const bool read = GetTextMetricsW(dc, &metrics) != FALSE;
  ReleaseDC(parent, dc);
  return read;
}

}  // namespace

// Paints nothing. The parent is only referenced and must outlive the button; the font made here
// serves labels drawn with a non-zero keepFont until DrawLabel replaces it.
CButtonRect::CButtonRect(int left, int top, int right, int bottom, CWnd* parent, UINT id,
                         COLORREF textColor)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_parent(parent),
      m_textColor(textColor), m_id(id) {
  m_font = MakeFont(18, 8, 200);
}

CButtonRect::~CButtonRect() {
  delete m_normalImage;
  delete m_hoverImage;
  delete m_disabledImage;
  delete m_graphics;
  if (m_font) DeleteObject(m_font);
}

void CButtonRect::DrawBkTips(UINT bitmapId, const char* text, int colorKey, int drawCaption) {
  CBitmap bitmap;
  bitmap.LoadBitmap(bitmapId);
  DrawBkTips(static_cast<HBITMAP>(bitmap.m_hObject), text, colorKey, drawCaption);
}

void CButtonRect::DrawBkTips(HBITMAP bitmap, const char* text, int colorKey, int drawCaption) {
  m_drawCaption = drawCaption;
  m_colorKey = colorKey;
  m_hoverReady = 0;
  m_disabledReady = 0;
  delete m_graphics;
  m_graphics = nullptr;
  // Without a parent window the graphics stay null, which turns later picture and caption painting
  // into no-ops. The caption text is not taken over either.
  if (!m_parent || !m_parent->m_hWnd) return;
  EnsureGdiplusStarted();
  m_graphics = new Gdiplus::Graphics(m_parent->m_hWnd);
  delete m_normalImage;
  delete m_hoverImage;
  delete m_disabledImage;
  // Three separate pictures are needed because shading changes pixels in place: the normal one
  // must stay unshaded, and the disabled one must not start from the glow.
  m_normalImage = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
  m_hoverImage = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
  m_disabledImage = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
  DrawPicture(m_normalImage);
  // A null text keeps the caption of an earlier call.
  if (!text) return;
  // Texts are UTF-8 (the language file's); the wide caption is their UTF-16 form.
  AfxCopyUtf8(m_caption, sizeof m_caption, text);
  const std::wstring wide = AfxWide(m_caption);
  // 255 units at most leave room for the terminator in the 256-element array.
  const size_t units = wide.size() < 255 ? wide.size() : 255;
  wmemcpy(m_captionWide, wide.c_str(), units);
  m_captionWide[units] = L'\0';
  m_captionLength = static_cast<int>(units);
  if (!m_drawCaption) return;
  // This first painting uses a fixed 12 points in black at the top. Later ones go through
  // DrawWindText, with the computed size and the button's own colour.
  Gdiplus::Font font(&SansSerifFamily(), 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
  Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentNear);
  const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(m_left), static_cast<Gdiplus::REAL>(m_top),
                           static_cast<Gdiplus::REAL>(m_right - m_left),
                           static_cast<Gdiplus::REAL>(m_bottom - m_top));
  m_graphics->DrawString(m_captionWide, -1, &font, box, &format, &black);
}

int CButtonRect::SetFocus(int hover) {
  // Stored before the visibility test, so a hidden button still remembers whether the mouse is
  // over it.
  m_hover = hover;
  if (!m_visible) return 0;
  Gdiplus::Bitmap* shown = m_normalImage;
  // Disabled wins over hover. Each shaded picture is made when first needed, and its ready flag
  // stops a second pass, which would shade the already shaded pixels again; DrawBkTips clears the
  // flags along with the pictures.
  if (!m_enabled) {
    if (!m_disabledReady && m_disabledImage && m_graphics) {
      ShadeFromCentre(m_disabledImage, &button_rect::DarkenChannel);
      m_disabledReady = 1;
    }
    shown = m_disabledImage;
  } else if (hover && m_colorKey && m_hoverEffect) {
    if (!m_hoverReady && m_hoverImage && m_graphics) {
      ShadeFromCentre(m_hoverImage, &button_rect::GlowChannel);
      m_hoverReady = 1;
    }
    shown = m_hoverImage;
  }
  DrawPicture(shown);
  DrawWindText();
  return 1;
}

void CButtonRect::DrawPicture(Gdiplus::Image* image) {
  if (!image || !m_graphics) return;
  // The whole picture is stretched or shrunk to the button's rectangle, whatever its own size.
  const Gdiplus::Rect target(m_left, m_top, m_right - m_left, m_bottom - m_top);
  const int width = static_cast<int>(image->GetWidth());
  const int height = static_cast<int>(image->GetHeight());
  if (m_colorKey && m_showOut) {
    // Near-white pixels are left out, so the parent's background shows through.
    Gdiplus::ImageAttributes attributes;
    // A pixel is left out only when all three channels are at least 250: (252, 251, 250) vanishes,
    // (252, 249, 255) is drawn.
    attributes.SetColorKey(Gdiplus::Color(250, 250, 250), Gdiplus::Color(255, 255, 255));
    m_graphics->DrawImage(image, target, 0, 0, width, height, Gdiplus::UnitPixel, &attributes);
  } else {
    m_graphics->DrawImage(image, target, 0, 0, width, height, Gdiplus::UnitPixel);
  }
}

// Reports 0 while the hover effect is off, even with the mouse over the button.
// skin::ClickedButton tests this value, so it then returns no such button.
int CButtonRect::IsFoucus() { return m_hoverEffect ? m_hover : 0; }

// The label counts as part of the button. Its rectangle is empty, and so never hit, until
// DrawLabel has set it. Right and bottom edges lie outside: with m_right 50, x = 49 hits and x =
// 50 does not.
BOOL CButtonRect::PtInRect(POINT point) const {
  const RECT button{m_left, m_top, m_right, m_bottom};
  return ::PtInRect(&m_labelRect, point) || ::PtInRect(&button, point);
}

UINT CButtonRect::GetClickId() { return m_visible && m_enabled ? m_id : static_cast<UINT>(-5); }

CString CButtonRect::GetWndText() { return m_drawCaption ? CString() : CString(m_caption); }

// The picture goes first because it would cover the over-text. Both stored texts are passed back
// into DrawLabel, so its copy step gets the same buffer as source and destination.
void CButtonRect::ReflushDC(CDC*) {
  SetFocus(m_hover);
  DrawNewText(m_overText, 0);
  SetWindowTextO(m_label, 0);
}

int CButtonRect::DrawWindText() {
  if (!m_drawCaption || !m_captionWide[0] || !m_parent || !m_parent->m_hWnd || !m_graphics) return 0;
  TEXTMETRICW metrics{};
  // When the metrics can't be read, 0 simply leaves the parent's character width out of the size
  // calculation.
  const int average = ParentMetrics(m_parent->m_hWnd, metrics) ? metrics.tmAveCharWidth : 0;
  // With automatic size, a width of 66 and 6 characters give 66 / 6 - 2 = 9 points, unless the
  // parent's average character width is larger.
  const int size = button_rect::CaptionPointSize(m_right - m_left, m_captionLength, average,
                                                 m_autoSize, m_captionSize);
  Gdiplus::Font font(&SansSerifFamily(), static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular,
                     Gdiplus::UnitPoint);
  Gdiplus::StringFormat format;
  format.SetAlignment(AlignmentOf(m_alignment));
  // One alignment value serves both directions: 0 is top left, 1 the middle, 2 bottom right.
  format.SetLineAlignment(AlignmentOf(m_alignment));
  const int height = m_bottom - m_top;
  // The box moves down by a quarter of the spare height but keeps its full height: a 40-pixel
  // button with size 12 starts 7 pixels lower.
  const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(m_left),
                           static_cast<Gdiplus::REAL>(m_top + (height - size) / 4),
                           static_cast<Gdiplus::REAL>(m_right - m_left), static_cast<Gdiplus::REAL>(height));
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(m_textColor), GetGValue(m_textColor),
                                           GetBValue(m_textColor)));
  m_graphics->DrawString(m_captionWide, -1, &font, box, &format, &brush);
  return 0;
}

// Stores the text, updates its rectangle and paints it on the parent. The order matters: the text
// is stored before the early returns, so it survives a missing window and ReflushDC can paint it
// later.
int CButtonRect::DrawLabel(const char* text, bool overText, int keepFont) {
  if (keepFont == 0) {
    // One label font per button: made the first time, replacing (and deleting) the first font.
    LOGFONTW current{};
    // The font's own height and weight tell whether the label font is already in place, so no flag
    // is needed and repeated repaints create no new fonts.
    if (!m_font || !GetObjectW(m_font, sizeof current, &current) || current.lfHeight != 15 ||
        current.lfWeight != 400) {
      if (m_font) DeleteObject(m_font);
      m_font = MakeFont(15, 0, 400);
    }
  }
  char* buffer = overText ? m_overText : m_label;
  AfxCopyUtf8(buffer, 256, text);
  // The buffer is already cleared here, so an empty over-text also stops the old one from coming
  // back on the next repaint. An empty label goes on, to refresh its rectangle.
  if (overText && !buffer[0]) return 0;
  if (!m_parent || !m_parent->m_hWnd) return 0;
  TEXTMETRICW metrics{};
  if (!ParentMetrics(m_parent->m_hWnd, metrics)) return 0;
  const RECT button{m_left, m_top, m_right, m_bottom};
  const int length = CharacterCount(buffer);
  // This is a reference: the label's rectangle stays in the member, where PtInRect uses it for
  // hit-testing.
  RECT& area = overText ? m_overTextRect : m_labelRect;
  area = overText ? button : button_rect::LabelRect(button, length, metrics.tmAveCharWidth);
  HDC dc = GetDC(m_parent->m_hWnd);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColor = SetTextColor(dc, m_textColor);
  HGDIOBJ previousFont = SelectObject(dc, m_font);
  const std::wstring wide = AfxWide(buffer);
  RECT drawn = area;
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &drawn, DT_CENTER);
  // The old font must be back in the DC before release, since a later call may delete m_font and a
  // selected font can't be deleted.
  SelectObject(dc, previousFont);
  SetTextColor(dc, previousColor);
  SetBkMode(dc, previousMode);
  ReleaseDC(m_parent->m_hWnd, dc);
  return 1;
}

int CButtonRect::SetWindowTextO(const char* text, int keepFont) { return DrawLabel(text, false, keepFont); }

int CButtonRect::DrawNewText(const char* text, int keepFont) { return DrawLabel(text, true, keepFont); }

void CButtonRect::EnableButton(bool enable) {
  m_enabled = enable ? 1 : 0;
  ReflushDC(nullptr);
}

// Hiding erases nothing: the picture already on the parent stays until the parent paints its
// background again.
void CButtonRect::ShowEnable(bool visible) {
  m_visible = visible ? 1 : 0;
  ReflushDC(nullptr);
}

int CButtonRect::IsEnableButton() { return m_enabled; }
// This setter and the ones below only store a value; it shows at the next repaint.
void CButtonRect::SetChangeBk(int hoverEffect) { m_hoverEffect = hoverEffect; }
void CButtonRect::SetShowOut(int showOut) { m_showOut = showOut; }
void CButtonRect::EnableFont(int autoSize) { m_autoSize = autoSize; }
void CButtonRect::SetFont(int fixedSize) { m_captionSize = fixedSize; }
void CButtonRect::SetAlignment(int alignment) { m_alignment = button_rect::ClampAlignment(alignment); }
