#pragma once
// A button without a window of its own: a rectangle of its parent's client area that paints
// itself onto the parent (GDI+ pictures and caption, GDI labels), glows under the mouse, looks
// darkened while disabled and is hit-tested by its owner (the skinned window bases keep up to
// 45 of them). Texts are UTF-8.
#include <windows.h>

#include "mfc/core/CString.h"
#include "panelkit/PanelkitApi.h"

class CDC;
class CWnd;
namespace Gdiplus {
class Bitmap;
class Graphics;
class Image;
}  // namespace Gdiplus

class PANELKIT_API CButtonRect {
 public:
  CButtonRect(int left, int top, int right, int bottom, CWnd* parent, UINT id, COLORREF textColor);
  ~CButtonRect();
  // Never copied by the system.
  CButtonRect(const CButtonRect&) = delete;
  CButtonRect& operator=(const CButtonRect&) = delete;

  // The bitmap resource (program first, then the libraries), then as below.
  void DrawBkTips(UINT bitmapId, const char* text, int colorKey, int drawCaption);
  // Sets up the pictures and caption from the bitmap and paints the button once.
  void DrawBkTips(HBITMAP bitmap, const char* text, int colorKey, int drawCaption);
  // Paints the state that follows from hover; 0 for an invisible button (nothing painted).
  int SetFocus(int hover);
  int IsFoucus();
  BOOL PtInRect(POINT point) const;
  // The id, or -5 (4294967291) for a disabled or invisible button.
  UINT GetClickId();
  // The caption when it is not painted (the owner shows it as a tip), else empty.
  CString GetWndText();
  // Repaints picture, caption, over-text and label.
  void ReflushDC(CDC* dc);
  int DrawWindText();
  // A label to the right of the button; 1 when painted.
  int SetWindowTextO(const char* text, int keepFont);
  // A text centred over the button; 1 when painted, 0 for an empty text.
  int DrawNewText(const char* text, int keepFont);
  void EnableButton(bool enable);
  void ShowEnable(bool visible);
  int IsEnableButton();
  void SetChangeBk(int hoverEffect);
  void SetShowOut(int showOut);
  void EnableFont(int autoSize);
  void SetFont(int fixedSize);
  void SetAlignment(int alignment);

 private:
  void DrawPicture(Gdiplus::Image* image);
  // Draws text (UTF-8) into rect of the parent with the button's GDI font; 0 without parent.
  int DrawLabel(const char* text, bool overText, int keepFont);

  int m_left;
  int m_top;
  int m_right;
  int m_bottom;
  int m_captionSize = 8;
  int m_alignment = 1;
  int m_autoSize = 0;
  CWnd* m_parent;
  Gdiplus::Graphics* m_graphics = nullptr;
  Gdiplus::Bitmap* m_normalImage = nullptr;
  Gdiplus::Bitmap* m_hoverImage = nullptr;
  Gdiplus::Bitmap* m_disabledImage = nullptr;
  int m_hover = 0;
  RECT m_labelRect{};
  RECT m_overTextRect{};
  COLORREF m_textColor;
  HFONT m_font = nullptr;
  wchar_t m_captionWide[256]{};
  char m_caption[256]{};
  int m_hoverReady = 0;
  int m_disabledReady = 0;
  char m_label[256]{};
  char m_overText[256]{};
  int m_captionLength = 0;
  UINT m_id;
  int m_colorKey = 0;
  int m_drawCaption = 0;
  int m_hoverEffect = 1;
  int m_showOut = 1;
  int m_enabled = 1;
  int m_visible = 1;
};
