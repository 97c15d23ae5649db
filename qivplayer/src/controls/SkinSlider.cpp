/*
 * Paints a bitmap slider and turns mouse and key input into positions. Setting the bitmaps also
 * records the client width, from which slider_mapping converts between m_position and the thumb's
 * centre in pixels. A press fixes the grab offset, moves go through MoveThumbTo, which updates the
 * position and posts the moving message, and the release posts the final one. The handlers do not
 * draw: they invalidate, and OnPaint derives the picture from the stored state.
 */
#include "controls/SkinSlider.h"

#include "controls/SliderMapping.h"
#include "mfc/app/ResourceChain.h"

BEGIN_MESSAGE_MAP(CSkinSlider, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CSkinSlider::Layer::Reset() {
  if (bitmap) ::DeleteObject(bitmap);
  if (mask) ::DeleteObject(mask);
  bitmap = nullptr;
  mask = nullptr;
  size = SIZE{};
}

CSkinSlider::~CSkinSlider() {
  DeleteChannel();
  DeleteThumb();
}

void CSkinSlider::DeleteChannel() {
  m_channel.Reset();
  m_activeChannel.Reset();
}

void CSkinSlider::DeleteThumb() {
  m_thumb.Reset();
  m_activeThumb.Reset();
}

int CSkinSlider::Clamp(int position) const {
  if (position > m_maximum) return m_maximum;
  if (position < m_minimum) return m_minimum;
  return position;
}

void CSkinSlider::SetRange(int minimum, int maximum, BOOL redraw) {
  m_minimum = minimum;
  m_maximum = maximum;
  if (redraw && m_hWnd) Invalidate(FALSE);
}

// Posts nothing, so a parent that sets the position gets no message back; OnKeyDown therefore
// notifies by itself.
void CSkinSlider::SetPos(int position) {
  m_position = Clamp(position);
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinSlider::EnableFocusRect(BOOL enable, BOOL redraw) {
  m_focusRect = enable;
  if (redraw && m_hWnd) Invalidate(FALSE);
}

int CSkinSlider::ThumbCentre() const {
  return slider_mapping::CentreForPosition(m_width, m_thumb.size.cx, m_minimum, m_maximum,
                                           m_position);
}

// Loads the bitmap; with transparency a mask marks the pixels of the colour, and those pixels
// of the bitmap become black, so that "AND mask, OR bitmap" lets the background show there.
bool CSkinSlider::LoadLayer(Layer& layer, UINT id, BOOL transparent, COLORREF color, int x,
                            int y) {
  HINSTANCE module = AfxFindResourceHandle(id, RT_BITMAP);
  layer.bitmap =
      static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  if (!layer.bitmap) return false;
  BITMAP info{};
  ::GetObjectW(layer.bitmap, sizeof(info), &info);
  layer.size = SIZE{info.bmWidth, info.bmHeight};
  if (!transparent) return true;

  HDC screen = ::GetDC(nullptr);
  HDC image = ::CreateCompatibleDC(screen);
  HDC mask = ::CreateCompatibleDC(screen);
  // One bit per pixel: a blit from a colour bitmap sets a bit to 1 where the pixel equals the
  // source's background colour and to 0 elsewhere.
  layer.mask = ::CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
  HGDIOBJ oldImage = ::SelectObject(image, layer.bitmap);
  HGDIOBJ oldMask = ::SelectObject(mask, layer.mask);
  // Sampled before the blits below, since they turn the transparent pixels black.
  if (color == SLIDER_COLOR_AT_POINT) color = ::GetPixel(image, x, y);
  ::SetBkColor(image, color);
  ::BitBlt(mask, 0, 0, info.bmWidth, info.bmHeight, image, 0, 0, SRCCOPY);
  ::SetBkColor(image, RGB(0, 0, 0));
  ::SetTextColor(image, RGB(255, 255, 255));
  ::BitBlt(image, 0, 0, info.bmWidth, info.bmHeight, mask, 0, 0, SRCAND);
  ::SelectObject(image, oldImage);
  ::SelectObject(mask, oldMask);
  ::DeleteDC(image);
  ::DeleteDC(mask);
  ::ReleaseDC(nullptr, screen);
  return true;
}

// Id 0 removes the channel and succeeds. If either picture fails to load, both are dropped.
BOOL CSkinSlider::SetChannelBitmaps(UINT channelId, UINT activeId, BOOL transparent,
                                    COLORREF transparentColor, int x, int y) {
  DeleteChannel();
  if (channelId == 0) return TRUE;
  m_channelTransparent = transparent;
  if (!LoadLayer(m_channel, channelId, transparent, transparentColor, x, y)) {
    DeleteChannel();
    return FALSE;
  }
  if (activeId != 0 && !LoadLayer(m_activeChannel, activeId, transparent, transparentColor, x, y)) {
    DeleteChannel();
    return FALSE;
  }
  CRect client;
  GetClientRect(&client);
  m_width = client.Width();
  m_height = client.Height();
  SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate(FALSE);
  return TRUE;
}

BOOL CSkinSlider::SetThumbBitmaps(UINT thumbId, UINT activeId, BOOL transparent,
                                  COLORREF transparentColor, int x, int y) {
  DeleteThumb();
  if (thumbId == 0) return TRUE;
  m_thumbTransparent = transparent;
  if (!LoadLayer(m_thumb, thumbId, transparent, transparentColor, x, y) ||
      (activeId != 0 && !LoadLayer(m_activeThumb, activeId, transparent, transparentColor, x, y))) {
    DeleteThumb();
    return FALSE;
  }
  // With a channel loaded, SetChannelBitmaps has already measured the window; a thumb on its own
  // has to do it here.
  if (!m_channel.bitmap) {
    CRect client;
    GetClientRect(&client);
    m_width = client.Width();
    m_height = client.Height();
  }
  Invalidate(FALSE);
  return TRUE;
}

void CSkinSlider::DrawLayer(HDC target, const Layer& layer, bool transparent, int x, int y,
                            int sourceX, int width, int height) {
  if (width <= 0) return;
  HDC source = ::CreateCompatibleDC(target);
  if (transparent && layer.mask) {
    HGDIOBJ old = ::SelectObject(source, layer.mask);
    // The one-bit mask is drawn with the target's text colour for 0 and its background colour for
    // 1. With black and white, the AND clears the picture's own pixels and keeps the rest; the OR
    // then adds the bitmap, whose transparent pixels are black and change nothing.
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBack = ::SetBkColor(target, RGB(255, 255, 255));
    ::BitBlt(target, x, y, width, height, source, sourceX, 0, SRCAND);
    ::SetTextColor(target, oldText);
    ::SetBkColor(target, oldBack);
    ::SelectObject(source, layer.bitmap);
    ::BitBlt(target, x, y, width, height, source, sourceX, 0, SRCPAINT);
    ::SelectObject(source, old);
  } else {
    HGDIOBJ old = ::SelectObject(source, layer.bitmap);
    ::BitBlt(target, x, y, width, height, source, sourceX, 0, SRCCOPY);
    ::SelectObject(source, old);
  }
  ::DeleteDC(source);
}

// Claims the erase without drawing, because OnPaint fills the whole client area itself.
BOOL CSkinSlider::OnEraseBkgnd(CDC*) { return TRUE; }

// Drawn off screen and copied in one transfer, so dragging does not flicker.
void CSkinSlider::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  HDC memory = ::CreateCompatibleDC(dc);
  HBITMAP surface = ::CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
  HGDIOBJ oldSurface = ::SelectObject(memory, surface);
  if (m_channel.bitmap && m_channelTransparent) {
    ::BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  } else {
    HBRUSH back = ::CreateSolidBrush(::GetBkColor(dc));
    ::FillRect(memory, &client, back);
    ::DeleteObject(back);
  }
  const int centre = ThumbCentre();
  if (m_channel.bitmap) {
    if (m_activeChannel.bitmap && m_enabled) {
      // The channel is split at the thumb's centre, and each part is copied from the same offset
      // in its bitmap. With width 200, thumb 20 and position 50 of 0 to 100, the centre is 180 *
      // 0.5 + 10 = 100: the active picture fills 0 to 99, the plain one 100 to 199.
      DrawLayer(memory, m_channel, m_channelTransparent, centre, 0, centre, width - centre, height);
      DrawLayer(memory, m_activeChannel, m_channelTransparent, 0, 0, 0, centre, height);
    } else {
      DrawLayer(memory, m_channel, m_channelTransparent, 0, 0, 0, width, height);
    }
  }
  if (m_thumb.bitmap) {
    const Layer& thumb = m_dragging && m_activeThumb.bitmap ? m_activeThumb : m_thumb;
    // Placed by the normal thumb's width even while the active picture shows, because the mapping
    // uses that width too.
    DrawLayer(memory, thumb, m_thumbTransparent, centre - m_thumb.size.cx / 2, 0, 0,
              thumb.size.cx, thumb.size.cy);
  }
  if (m_focusRect && m_focused) ::DrawFocusRect(memory, &client);
  ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, oldSurface);
  ::DeleteObject(surface);
  ::DeleteDC(memory);
  ::EndPaint(m_hWnd, &paint);
}

// Posted, not sent: the parent handles it later, with the position as it was when posted.
void CSkinSlider::Notify(UINT message) const {
  if (HWND parent = ::GetParent(m_hWnd)) {
    ::PostMessageW(parent, message, static_cast<WPARAM>(::GetDlgCtrlID(m_hWnd)), m_position);
  }
}

void CSkinSlider::MoveThumbTo(int mouseX) {
  const int half = m_thumb.size.cx / 2;
  int centre = mouseX - m_grabOffset;
  // The centre stays half a thumb away from both ends. The lower bound comes last, so it wins when
  // the window is narrower than the thumb.
  if (centre > m_width - half) centre = m_width - half;
  if (centre < half) centre = half;
  if (centre == ThumbCentre()) return;
  m_position = Clamp(slider_mapping::PositionForCentre(m_width, m_thumb.size.cx, m_minimum,
                                                       m_maximum, centre));
  Notify(SLIDER_MSG_MOVING);
}

void CSkinSlider::OnLButtonDown(UINT flags, CPoint point) {
  if (m_enabled) {
    // Capture keeps the moves and the release coming when the pointer leaves the control during a
    // drag.
    SetCapture();
    SetFocus();
    m_dragging = TRUE;
    const int offset = point.x - ThumbCentre();
    // A press on the thumb keeps its distance from the centre, so the thumb does not jump: centre
    // 100, half width 10 and a press at 106 give offset 6 and target 100. A press at 130 is
    // outside, so the offset is 0 and the centre goes to 130.
    m_grabOffset = (offset > m_thumb.size.cx / 2 || -offset > m_thumb.size.cx / 2) ? 0 : offset;
    MoveThumbTo(point.x);
    Invalidate(FALSE);
  }
  CStatic::OnLButtonDown(flags, point);
}

void CSkinSlider::OnMouseMove(UINT flags, CPoint point) {
  if (m_dragging) {
    MoveThumbTo(point.x);
    Invalidate(FALSE);
  }
  CStatic::OnMouseMove(flags, point);
}

void CSkinSlider::OnLButtonUp(UINT flags, CPoint point) {
  if (m_enabled) {
    ::ReleaseCapture();
    m_dragging = FALSE;
    Invalidate(FALSE);
    Notify(SLIDER_MSG_MOVED);
  }
  CStatic::OnLButtonUp(flags, point);
}

void CSkinSlider::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!m_enabled) return CStatic::OnKeyDown(key, repeat, flags);
  int position = m_position;
  switch (key) {
    case VK_PRIOR: position -= m_page; break;
    case VK_NEXT: position += m_page; break;
    case VK_END: position = m_maximum; break;
    case VK_HOME: position = m_minimum; break;
    case VK_RIGHT:
    case VK_DOWN: position += 1; break;
    case VK_LEFT:
    case VK_UP: position -= 1; break;
    default: return CStatic::OnKeyDown(key, repeat, flags);
  }
  // SetPos limits the result: Page Down at 95 with page 20 and maximum 100 asks for 115 and gets
  // 100. The moved message goes out even then.
  SetPos(position);
  Notify(SLIDER_MSG_MOVED);
}

UINT CSkinSlider::OnGetDlgCode() {
  // A negative key state means the key is down. While Tab is held the dialog keeps its usual
  // navigation; otherwise the control claims the keys, or the dialog manager would take the arrows
  // for itself.
  if (::GetKeyState(VK_TAB) < 0) return CStatic::OnGetDlgCode();
  return DLGC_WANTALLKEYS;
}

void CSkinSlider::OnSetFocus(CWnd* oldWindow) {
  CStatic::OnSetFocus(oldWindow);
  m_focused = TRUE;
  Invalidate(FALSE);
}

void CSkinSlider::OnKillFocus(CWnd* newWindow) {
  CStatic::OnKillFocus(newWindow);
  m_focused = FALSE;
  Invalidate(FALSE);
}
