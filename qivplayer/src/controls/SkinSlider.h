#pragma once
// A horizontal slider drawn from bitmaps on a static control: a channel (with an optional
// "active" channel left of the thumb) and a thumb (with an optional look while dragged). The
// mouse and the keys move it; it posts SLIDER_MSG_MOVING while dragged and SLIDER_MSG_MOVED when
// a move ends, to its parent, with the control's id and the new position.
#include "mfc/MfcWindows.h"

constexpr UINT SLIDER_MSG_MOVING = 0x28D1;
constexpr UINT SLIDER_MSG_MOVED = 0x28D2;
// As a transparent colour: the colour of the bitmap's pixel at (x, y).
constexpr COLORREF SLIDER_COLOR_AT_POINT = 0xFF000000;

class CSkinSlider : public CStatic {
 public:
  CSkinSlider() = default;
  ~CSkinSlider() override;
  CSkinSlider(const CSkinSlider&) = delete;
  CSkinSlider& operator=(const CSkinSlider&) = delete;

  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetPos(int position);
  int GetPos() const { return m_position; }
  int GetRangeMin() const { return m_minimum; }
  int GetRangeMax() const { return m_maximum; }
  void SetPageSize(int page) { m_page = page; }
  BOOL SetChannelBitmaps(UINT channelId, UINT activeId, BOOL transparent = FALSE,
                         COLORREF transparentColor = SLIDER_COLOR_AT_POINT, int x = 0, int y = 0);
  BOOL SetThumbBitmaps(UINT thumbId, UINT activeId, BOOL transparent = FALSE,
                       COLORREF transparentColor = SLIDER_COLOR_AT_POINT, int x = 0, int y = 0);
  void EnableFocusRect(BOOL enable, BOOL redraw = FALSE);
  // The thumb's centre in client pixels for the current position.
  int ThumbCentre() const;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnSetFocus(CWnd* oldWindow);
  void OnKillFocus(CWnd* newWindow);
  DECLARE_MESSAGE_MAP()

 private:
  // One bitmap with its mask when it is drawn transparently.
  struct Layer {
    HBITMAP bitmap = nullptr;
    HBITMAP mask = nullptr;
    SIZE size{};
    void Reset();
  };
  static bool LoadLayer(Layer& layer, UINT id, BOOL transparent, COLORREF color, int x, int y);
  static void DrawLayer(HDC target, const Layer& layer, bool transparent, int x, int y,
                        int sourceX, int width, int height);
  void DeleteChannel();
  void DeleteThumb();
  void MoveThumbTo(int mouseX);
  void Notify(UINT message) const;
  int Clamp(int position) const;

  int m_minimum = 0;
  int m_maximum = 100;
  int m_position = 0;
  int m_page = 20;
  int m_width = 0;
  int m_height = 0;
  Layer m_channel, m_activeChannel, m_thumb, m_activeThumb;
  BOOL m_channelTransparent = FALSE;
  BOOL m_thumbTransparent = FALSE;
  int m_grabOffset = 0;
  BOOL m_dragging = FALSE;
  BOOL m_focused = FALSE;
  BOOL m_focusRect = TRUE;
  BOOL m_enabled = TRUE;
};
