/*
 * Draws a button from up to four bitmaps, of which only the normal one is required. SetBitmaps
 * loads them from the resources and hands them to SetBitmapHandles, which owns them until they are
 * replaced or the button is destroyed. DrawItem chooses in the order disabled, pressed, hover,
 * normal. The hover flag is set by mouse moves and cleared through EndHover.
 */
#include "controls/SkinButton.h"

#include "mfc/app/ResourceChain.h"

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_MOUSELEAVE, &CSkinButton::OnMouseLeave)
END_MESSAGE_MAP()

namespace {

HBITMAP LoadProgramBitmap(UINT id) {
  if (id == 0) return nullptr;
  HINSTANCE module = AfxFindResourceHandle(id, RT_BITMAP);
  // With both sizes 0 and no LR_DEFAULTSIZE, the bitmap keeps its own size.
  return static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace

CSkinButton::~CSkinButton() { DeleteImages(); }

void CSkinButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  const UINT type = GetStyle() & BS_TYPEMASK;
  if (type != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

void CSkinButton::DeleteImages() {
  for (int i = 0; i < kImageCount; ++i) {
    if (m_images[i]) ::DeleteObject(m_images[i]);
    m_images[i] = nullptr;
    m_sizes[i] = SIZE{};
  }
}

BOOL CSkinButton::SetBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled) {
  return SetBitmapHandles(LoadProgramBitmap(normal), LoadProgramBitmap(pressed),
                          LoadProgramBitmap(hover), LoadProgramBitmap(disabled));
}

// Takes over all four handles, on failure too, so the caller must not delete them. The old images
// go first; a handle already held here must therefore not be passed in again. Without a normal
// picture the others are freed and the button is left with none.
BOOL CSkinButton::SetBitmapHandles(HBITMAP normal, HBITMAP pressed, HBITMAP hover,
                                   HBITMAP disabled) {
  DeleteImages();
  HBITMAP handles[kImageCount] = {normal, pressed, hover, disabled};
  if (!normal) {
    for (HBITMAP handle : handles) {
      if (handle) ::DeleteObject(handle);
    }
    return TRUE;
  }
  for (int i = 0; i < kImageCount; ++i) {
    if (!handles[i]) continue;
    m_images[i] = handles[i];
    BITMAP info{};
    if (::GetObjectW(handles[i], sizeof(info), &info) != sizeof(info)) {
      // Handles up to i are already in m_images and go with DeleteImages; the later ones are known
      // only to this array. If i is 1, the loop frees 2 and 3, and DeleteImages frees 0 and 1.
      for (int j = i + 1; j < kImageCount; ++j) {
        if (handles[j]) ::DeleteObject(handles[j]);
      }
      DeleteImages();
      return FALSE;
    }
    m_sizes[i] = SIZE{info.bmWidth, info.bmHeight};
  }
  if (m_hWnd) Invalidate();
  return TRUE;
}

void CSkinButton::CopyPicture(HDC target, const Picture& picture, int x, int y) {
  HDC source = ::CreateCompatibleDC(target);
  // The previous bitmap is put back afterwards, because a bitmap still selected into a DC cannot
  // be deleted.
  HGDIOBJ old = ::SelectObject(source, picture.bitmap);
  ::BitBlt(target, x, y, picture.size.cx, picture.size.cy, source, 0, 0, SRCCOPY);
  ::SelectObject(source, old);
  ::DeleteDC(source);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT item) {
  HDC dc = item->hDC;
  ::SetBkMode(dc, TRANSPARENT);
  if (!m_images[kNormal]) return;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const int x = item->rcItem.left;
  const int y = item->rcItem.top;
  const Picture normal{m_images[kNormal], m_sizes[kNormal]};
  if (disabled) {
    if (m_images[kDisabled]) {
      CopyPicture(dc, Picture{m_images[kDisabled], m_sizes[kDisabled]}, x, y);
    } else {
      ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_images[kNormal]), 0, x, y,
                   m_sizes[kNormal].cx, m_sizes[kNormal].cy, DST_BITMAP | DSS_DISABLED);
    }
  } else if (pressed) {
    if (m_images[kPressed]) {
      CopyPicture(dc, Picture{m_images[kPressed], m_sizes[kPressed]}, x, y);
    } else {
      // Without a pressed picture, the normal one moves a pixel right and down to show the press.
      CopyPicture(dc, normal, x + 1, y + 1);
    }
  } else if (m_hover && m_images[kHover]) {
    CopyPicture(dc, Picture{m_images[kHover], m_sizes[kHover]}, x, y);
  } else {
    CopyPicture(dc, normal, x, y);
  }
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point) {
  CButton::OnMouseMove(flags, point);
  // A drag that started elsewhere lights nothing up until the button is released.
  if ((flags & MK_LBUTTON) && !m_hover) return;
  // While the button holds the capture, moves also arrive from outside it, so the window really
  // under the pointer is looked up, in screen coordinates.
  POINT screen = point;
  ClientToScreen(&screen);
  if (::WindowFromPoint(screen) == m_hWnd) {
    if (!m_hover) {
      m_hover = TRUE;
      Invalidate();
      // A TME_LEAVE request is used up by one WM_MOUSELEAVE, so each new hover has to ask again.
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&track);
    }
  } else {
    EndHover();
  }
}

LRESULT CSkinButton::OnMouseLeave(WPARAM, LPARAM) {
  EndHover();
  return 0;
}

void CSkinButton::OnKillFocus(CWnd* newWindow) {
  CButton::OnKillFocus(newWindow);
  EndHover();
}

void CSkinButton::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  CButton::OnLButtonDown(flags, point);
}

void CSkinButton::EndHover() {
  // Leaving, losing focus and moving outside may all end the same hover; only the first repaints.
  if (!m_hover) return;
  m_hover = FALSE;
  Invalidate();
}
