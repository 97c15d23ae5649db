/*
 * Draws push buttons, check boxes and menu buttons itself, with an icon or masked bitmap, a
 * caption and colours that follow hover, rest and focus. PreSubclassWindow makes the control
 * owner-drawn and remembers what kind it was. Setters change stored state and ask for a repaint,
 * mouse and focus handlers keep the hover flag, and DrawItem turns both into pixels, layer by
 * layer. A click toggles a check box, else opens the drop menu, else launches the link. Images,
 * cursor, menu and captured background belong to the button and are freed with it.
 */
#include "CDrawButton.h"

#include <mmsystem.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seams/Launcher.h"

namespace {

// AfxFindResourceHandle picks the module that holds the resource. Without LR_SHARED the bitmap is
// a private copy, which the caller must delete.
HBITMAP LoadBitmapResource(int id) {
  HINSTANCE module = AfxFindResourceHandle(static_cast<UINT>(id), RT_BITMAP);
  return static_cast<HBITMAP>(
      LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// Zero sizes without LR_DEFAULTSIZE load the icon in its own size instead of the system's icon
// size. The caller must destroy the icon.
HICON LoadIconResource(int id) {
  HINSTANCE module = AfxFindResourceHandle(static_cast<UINT>(id), RT_GROUP_ICON);
  return static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// A monochrome bitmap with the pixels of the transparent colour set; those pixels of the colour
// bitmap turn black, so that AND with the mask and OR with the bitmap draws it see-through.
HBITMAP MakeMask(HBITMAP bitmap, int width, int height, COLORREF transparent) {
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  if (!mask) return nullptr;
  HDC colourDc = CreateCompatibleDC(nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldColour = SelectObject(colourDc, bitmap);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // When a colour bitmap is copied to a monochrome one, pixels equal to the source's background
  // colour become 1 and the rest 0. The colour must therefore be set before the first BitBlt.
  SetBkColor(colourDc, transparent);
  BitBlt(maskDc, 0, 0, width, height, colourDc, 0, 0, SRCCOPY);
  // In the other direction a 0 bit takes the target's text colour and a 1 bit its background
  // colour. White for 0 keeps the opaque pixels under AND, and black for 1 clears the transparent
  // ones.
  SetBkColor(colourDc, RGB(0, 0, 0));
  SetTextColor(colourDc, RGB(255, 255, 255));
  BitBlt(colourDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
  // Both bitmaps must leave these contexts, because a bitmap can be selected into only one at a
  // time and PaintBitmap selects them again later.
  SelectObject(maskDc, oldMask);
  SelectObject(colourDc, oldColour);
  DeleteDC(maskDc);
  DeleteDC(colourDc);
  return mask;
}

// A grey copy of the icon: every non-black pixel of its colour bitmap becomes its luminance.
HICON MakeGreyIcon(HICON icon, int width, int height) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return nullptr;
  HICON grey = nullptr;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = width;
  // A negative height asks for rows from top to bottom. The same header serves reading and
  // writing, so the rows return to their places.
  header.bmiHeader.biHeight = -height;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  if (info.hbmColor && GetDIBits(screen, info.hbmColor, 0, height, pixels.data(), &header,
                                 DIB_RGB_COLORS)) {
    for (RGBQUAD& pixel : pixels) {
      if (pixel.rgbRed == 0 && pixel.rgbGreen == 0 && pixel.rgbBlue == 0) continue;
      // The weights follow perceived brightness: pure red gives 0.299 * 255 = 76 in all three
      // channels. The fourth byte of the pixel is left as it was read.
      const BYTE g = static_cast<BYTE>(0.299 * pixel.rgbRed + 0.587 * pixel.rgbGreen +
                                       0.114 * pixel.rgbBlue);
      pixel.rgbRed = pixel.rgbGreen = pixel.rgbBlue = g;
    }
    HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
    if (colour && SetDIBits(screen, colour, 0, height, pixels.data(), &header, DIB_RGB_COLORS)) {
      // Mask and hotspot are taken over from the original icon. CreateIconIndirect copies the
      // bitmaps it is given, so the new colour bitmap and the two from GetIconInfo can be deleted
      // afterwards.
      ICONINFO made = info;
      made.hbmColor = colour;
      grey = CreateIconIndirect(&made);
    }
    if (colour) DeleteObject(colour);
  }
  ReleaseDC(nullptr, screen);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return grey;
}

// An icon's hotspot is its centre, so twice the hotspot is the size: 16 gives 32. This would not
// hold for a cursor. GetIconInfo creates both bitmaps anew on each call, and they would leak if
// they were not deleted here.
bool IconSize(HICON icon, int* width, int* height) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  *width = static_cast<int>(info.xHotspot) * 2;
  *height = static_cast<int>(info.yHotspot) * 2;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return true;
}

// LineTo stops short of its end point, so the pixel at x2, y2 stays unpainted. The old pen goes
// back before the new one is deleted, as a selected pen must not be deleted.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDrawButton, CButton)
  ON_WM_SETCURSOR()
  ON_WM_KILLFOCUS()
  ON_WM_CANCELMODE()
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CDrawButton::OnMouseLeave)
  ON_MESSAGE(WM_SYSCOLORCHANGE, &CDrawButton::OnSysColorChange)
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CDrawButton::OnClicked)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_MENUCHAR, &CDrawButton::OnMenuChar)
  ON_WM_MEASUREITEM()
  ON_MESSAGE(BM_SETSTYLE, &CDrawButton::OnSetStyle)
  ON_MESSAGE(BM_SETCHECK, &CDrawButton::OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, &CDrawButton::OnGetCheck)
END_MESSAGE_MAP()

CDrawButton::CDrawButton() {
  // Both calls pass FALSE because there is no window to repaint yet; they only fill in the
  // starting offsets and the system colours.
  SetPressOffsetStyle(0, FALSE);
  ResetColors(FALSE);
}

CDrawButton::~CDrawButton() {
  DropCapturedBackground();
  FreeImages();
  if (m_cursor) DestroyCursor(m_cursor);
  m_menu.DestroyMenu();
  if (m_tooltip.m_hWnd) m_tooltip.DestroyWindow();
}

// Clears each slot after freeing it, so repeated calls are harmless and no stale size remains.
// Handles given to SetIcons or SetBitmaps end here once they are stored, so the caller must
// neither free them nor pass shared ones.
void CDrawButton::FreeImages() {
  for (Icon& icon : m_icons) {
    if (icon.handle) DestroyIcon(icon.handle);
    icon = Icon();
  }
  for (Picture& picture : m_pictures) {
    if (picture.bitmap) DeleteObject(picture.bitmap);
    if (picture.mask) DeleteObject(picture.mask);
    picture = Picture();
  }
}

// Setters may run before the window exists; the new state then shows at the first paint.
void CDrawButton::Repaint(BOOL repaint) {
  if (repaint && m_hWnd) Invalidate();
}

int CDrawButton::SetIcons(int hoverIconId, int restIconId) {
  HICON hover = hoverIconId ? LoadIconResource(hoverIconId) : nullptr;
  HICON rest = nullptr;
  // The constant travels to the other overload disguised as a handle. It is a marker and must
  // never reach a GDI or icon function.
  if (restIconId == kGreyRestIcon) {
    rest = reinterpret_cast<HICON>(static_cast<INT_PTR>(kGreyRestIcon));
  } else if (restIconId) {
    rest = LoadIconResource(restIconId);
  }
  return SetIcons(hover, rest);
}

// Slot 0 is the hover icon and slot 1 the rest icon. The old images go first, bitmaps included, so
// a button has either icons or bitmaps. After an error it has no image at all.
int CDrawButton::SetIcons(HICON hoverIcon, HICON restIcon) {
  FreeImages();
  const bool greyRest = restIcon == reinterpret_cast<HICON>(static_cast<INT_PTR>(kGreyRestIcon));
  if (hoverIcon) {
    if (!IconSize(hoverIcon, &m_icons[0].width, &m_icons[0].height)) {
      FreeImages();
      return kErrorInvalidResource;
    }
    m_icons[0].handle = hoverIcon;
    if (greyRest) {
      // The grey icon is derived from the hover icon and shares its size. Without a hover icon the
      // marker has no effect.
      HICON grey = MakeGreyIcon(hoverIcon, m_icons[0].width, m_icons[0].height);
      if (!grey) {
        FreeImages();
        return kErrorInvalidResource;
      }
      m_icons[1] = {grey, m_icons[0].width, m_icons[0].height};
    }
  }
  // The marker is shut out here because it is no real icon and would fail in IconSize.
  if (restIcon && !greyRest) {
    if (!IconSize(restIcon, &m_icons[1].width, &m_icons[1].height)) {
      FreeImages();
      return kErrorInvalidResource;
    }
    m_icons[1].handle = restIcon;
  }
  Repaint(TRUE);
  return kOk;
}

// Loads the bitmaps before the other overload replaces the current ones. An id of 0 means no
// picture for that state. If one cannot be loaded, those already loaded are deleted and the
// button's present images are dropped as well.
int CDrawButton::SetBitmaps(int hoverId, COLORREF hoverTransparent, int restId,
                            COLORREF restTransparent, int disabledId,
                            COLORREF disabledTransparent) {
  const int ids[3] = {hoverId, restId, disabledId};
  HBITMAP loaded[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!ids[i]) continue;
    loaded[i] = LoadBitmapResource(ids[i]);
    if (!loaded[i]) {
      for (HBITMAP bitmap : loaded) {
        if (bitmap) DeleteObject(bitmap);
      }
      FreeImages();
      return kErrorInvalidResource;
    }
  }
  return SetBitmaps(loaded[0], hoverTransparent, loaded[1], restTransparent, loaded[2],
                    disabledTransparent);
}

// Takes over the three bitmaps as hover, rest and disabled picture. MakeMask also changes them,
// painting their transparent pixels black, so a bitmap must not be shared with other users.
int CDrawButton::SetBitmaps(HBITMAP hover, COLORREF hoverTransparent, HBITMAP rest,
                            COLORREF restTransparent, HBITMAP disabled,
                            COLORREF disabledTransparent) {
  FreeImages();
  const HBITMAP given[3] = {hover, rest, disabled};
  const COLORREF transparent[3] = {hoverTransparent, restTransparent, disabledTransparent};
  // All handles are stored before the first check, so that FreeImages deletes all three when a
  // later step fails.
  for (int i = 0; i < 3; ++i) m_pictures[i].bitmap = given[i];
  for (int i = 0; i < 3; ++i) {
    Picture& picture = m_pictures[i];
    if (!picture.bitmap) continue;
    BITMAP info{};
    if (!GetObjectW(picture.bitmap, sizeof info, &info)) {
      FreeImages();
      return kErrorInvalidResource;
    }
    picture.width = info.bmWidth;
    picture.height = info.bmHeight;
    picture.transparent = transparent[i];
    picture.mask = MakeMask(picture.bitmap, picture.width, picture.height, picture.transparent);
    if (!picture.mask) {
      FreeImages();
      return kErrorNoMask;
    }
  }
  Repaint(TRUE);
  return kOk;
}

int CDrawButton::SetFlatLook(BOOL flat, BOOL repaint) {
  m_isFlat = flat;
  Repaint(repaint);
  return kOk;
}

// The constants form a continuous range, so comparing with the first and the last is enough. A
// refused value leaves the alignment unchanged.
int CDrawButton::SetImageAlignment(int alignment, BOOL repaint) {
  if (alignment < kAlignHoriz || alignment > kAlignOverlap) return kErrorInvalidAlignment;
  m_alignment = alignment;
  Repaint(repaint);
  return kOk;
}

// Sets how far image and caption move while the button is pressed: style 0 one pixel right and
// down, style 1 two pixels down. Check boxes ignore the offsets when painting.
int CDrawButton::SetPressOffsetStyle(int style, BOOL repaint) {
  if (style == 0) {
    m_pressOffsetX = 1;
    m_pressOffsetY = 1;
  } else if (style == 1) {
    m_pressOffsetX = 0;
    m_pressOffsetY = 2;
  } else {
    return kErrorInvalidPressedStyle;
  }
  Repaint(repaint);
  return kOk;
}

// For a button that is not a check box this does nothing and still returns kOk.
int CDrawButton::SetChecked(BOOL checked, BOOL repaint) {
  if (m_isCheckBox) {
    m_checked = checked != 0;
    Repaint(repaint);
  }
  return kOk;
}

// Overwrites the colours set through SetStateColor and ShiftStateColor as well.
int CDrawButton::ResetColors(BOOL repaint) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  m_colors[kColorBkIn] = face;
  m_colors[kColorFgIn] = text;
  m_colors[kColorBkOut] = face;
  m_colors[kColorFgOut] = text;
  m_colors[kColorBkFocus] = face;
  m_colors[kColorFgFocus] = text;
  Repaint(repaint);
  return kOk;
}

int CDrawButton::SetStateColor(int index, COLORREF color, BOOL repaint) {
  if (index < 0 || index >= kColorCount) return kErrorInvalidIndex;
  m_colors[index] = color;
  Repaint(repaint);
  return kOk;
}

// A null pointer is accepted; the call then only tells whether the index is valid.
int CDrawButton::GetStateColor(int index, COLORREF* color) const {
  if (index < 0 || index >= kColorCount) return kErrorInvalidIndex;
  if (color) *color = m_colors[index];
  return kOk;
}

// Limits the shift so that no channel leaves 0 to 255, and applies the same amount to all three to
// keep their differences. For 200, 100, 50 a shift of 100 is cut to 55 and gives 255, 155, 105; a
// shift of -100 is cut to -50 and gives 150, 50, 0.
COLORREF CDrawButton::ShiftedColor(COLORREF color, int shift) {
  const int red = GetRValue(color);
  const int green = GetGValue(color);
  const int blue = GetBValue(color);
  if (shift > 0) {
    shift = std::min({shift, 255 - red, 255 - green, 255 - blue});
  } else {
    shift = std::max({shift, -red, -green, -blue});
  }
  return RGB(red + shift, green + shift, blue + shift);
}

int CDrawButton::ShiftStateColor(int index, int shift, BOOL repaint) {
  if (index < 0 || index >= kColorCount) return kErrorInvalidIndex;
  if (shift < -255 || shift > 255) return kErrorBadParam;
  m_colors[index] = ShiftedColor(m_colors[index], shift);
  Repaint(repaint);
  return kOk;
}

int CDrawButton::SetTrackAlways(BOOL always) {
  m_alwaysTrack = always;
  return kOk;
}

// The old cursor goes before the new one is loaded, so after an error the button falls back to the
// default cursor. An id of 0 removes the cursor on purpose.
int CDrawButton::SetHoverCursor(int cursorId, BOOL repaint) {
  if (m_cursor) DestroyCursor(m_cursor);
  m_cursor = nullptr;
  if (cursorId) {
    HINSTANCE module = AfxFindResourceHandle(static_cast<UINT>(cursorId), RT_GROUP_CURSOR);
    m_cursor = static_cast<HCURSOR>(
        LoadImageW(module, MAKEINTRESOURCEW(cursorId), IMAGE_CURSOR, 0, 0, 0));
    if (!m_cursor) return kErrorInvalidResource;
  }
  Repaint(repaint);
  return kOk;
}

int CDrawButton::SetBorderOnHover(BOOL border, BOOL repaint) {
  m_drawBorder = border;
  Repaint(repaint);
  return kOk;
}

int CDrawButton::SetFocusOnFlat(BOOL focus, BOOL repaint) {
  m_drawFlatFocus = focus;
  Repaint(repaint);
  return kOk;
}

// Can be called at any time: it returns when the tooltip exists or the button has no window yet.
// The tooltip starts switched off, so nothing shows until SetTooltip supplies a text.
void CDrawButton::CreateTooltip() {
  if (m_tooltip.m_hWnd || !m_hWnd) return;
  m_tooltip.Create(this);
  m_tooltip.Activate(FALSE);
  m_tooltip.SetMaxTipWidth(400);
}

void CDrawButton::SetTooltip(const char* text, BOOL activate) {
  if (!text) return;
  CreateTooltip();
  if (!m_tooltip.m_hWnd) return;
  // The button is registered once as tool 1 with its client area. Later calls find it there and
  // only change the text.
  if (m_tooltip.GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_tooltip.AddTool(this, text, &client, 1);
  }
  m_tooltip.UpdateTipText(text, this, 1);
  m_tooltip.Activate(activate);
}

// A missing or empty string leaves the present tooltip as it is.
void CDrawButton::SetTooltip(int textId, BOOL activate) {
  CString text;
  text.LoadString(static_cast<UINT>(textId));
  if (!text.IsEmpty()) SetTooltip(static_cast<const char*>(text), activate);
}

void CDrawButton::EnableTooltip(BOOL activate) {
  if (m_tooltip.m_hWnd && m_tooltip.GetToolCount() > 0) m_tooltip.Activate(activate);
}

// The bitmap must be deselected before it can be deleted, hence the order. The null context tells
// DrawItem to capture again, and tells a second call that nothing is left to free.
void CDrawButton::DropCapturedBackground() {
  if (!m_backgroundDc) return;
  SelectObject(m_backgroundDc, m_backgroundOld);
  DeleteObject(m_backgroundBitmap);
  DeleteDC(m_backgroundDc);
  m_backgroundDc = nullptr;
  m_backgroundBitmap = nullptr;
  m_backgroundOld = nullptr;
}

// Dropping the copy makes the next paint take a fresh picture of the parent, which is how a caller
// refreshes it after the parent has changed.
int CDrawButton::SetTransparent(BOOL repaint) {
  m_drawTransparent = TRUE;
  DropCapturedBackground();
  Repaint(repaint);
  return kOk;
}

// Finds the button's place in the parent's client coordinates and copies that part of the parent's
// surface. It refuses to work before SetTransparent, without a window or without a usable context.
int CDrawButton::CaptureBackground(CDC* parentDc) {
  if (!m_drawTransparent || !parentDc || !parentDc->GetSafeHdc() || !m_hWnd) return kErrorBadParam;
  CRect window;
  GetWindowRect(&window);
  ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&window), 2);
  // Context and bitmap are made on the first capture only; later calls copy into the same bitmap.
  if (!m_backgroundDc) {
    m_backgroundDc = CreateCompatibleDC(parentDc->GetSafeHdc());
    m_backgroundBitmap =
        CreateCompatibleBitmap(parentDc->GetSafeHdc(), window.Width(), window.Height());
    m_backgroundOld = static_cast<HBITMAP>(SelectObject(m_backgroundDc, m_backgroundBitmap));
  }
  BitBlt(m_backgroundDc, 0, 0, window.Width(), window.Height(), parentDc->GetSafeHdc(),
         window.left, window.top, SRCCOPY);
  return kOk;
}

// Clearing the buffer first means that null removes the link, and OnClicked tests the first byte
// to see whether there is one.
int CDrawButton::SetLink(const char* link) {
  std::fill(std::begin(m_link), std::end(m_link), '\0');
  if (link) AfxCopyUtf8(m_link, sizeof m_link, link);
  return kOk;
}

// Replaces the drop menu; a menuId of 0 just removes it. On failure no menu and no target remain.
// The target is kept as a window handle, and without one the user's choice in DropMenu is not
// passed on.
int CDrawButton::SetDropMenu(int menuId, CWnd* commandTarget, UINT menuOption, int toolbarId,
                             CSize imageSize, COLORREF toolbarBackground, BOOL repaint) {
  m_menu.DestroyMenu();
  m_menuTarget = nullptr;
  if (menuId) {
    COwnerMenu::SetMenuDrawMode(menuOption);
    if (!m_menu.LoadMenu(static_cast<UINT>(menuId))) return kErrorInvalidResource;
    if (toolbarId &&
        !m_menu.LoadToolbar(static_cast<UINT>(toolbarId), imageSize, toolbarBackground)) {
      m_menu.DestroyMenu();
      return kErrorInvalidResource;
    }
    m_menuTarget = commandTarget ? commandTarget->GetSafeHwnd() : nullptr;
  }
  Repaint(repaint);
  return kOk;
}

// DropMenu sends this message just before the menu opens, with the popup's handle as wParam, so
// the receiver can still adjust the items. A null window switches it off.
int CDrawButton::SetDropMenuNotify(CWnd* window, UINT message, LPARAM lParam) {
  m_menuNotifyWnd = window ? window->GetSafeHwnd() : nullptr;
  m_menuNotifyMessage = message;
  m_menuNotifyParam = lParam;
  return kOk;
}

// Takes the size from the hover image, an icon before a bitmap, and keeps the button's position.
// The margins are set to 0 even when there is no image to fit.
int CDrawButton::FitToImage() {
  m_marginX = 0;
  m_marginY = 0;
  int width = 0;
  int height = 0;
  if (m_icons[0].handle) {
    width = m_icons[0].width;
    height = m_icons[0].height;
  } else if (m_pictures[0].bitmap) {
    width = m_pictures[0].width;
    height = m_pictures[0].height;
  } else {
    return kOk;
  }
  if (m_hWnd) {
    SetWindowPos(nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return kOk;
}

// Slot 1 sounds on a click, slot 0 when the mouse enters. A null sound clears the slot. With a
// module only the pointer is kept, so a resource name must outlive the button's use of it; a file
// name is copied.
int CDrawButton::SetButtonSound(const char* sound, HMODULE module, BOOL click, BOOL asynchronous) {
  Sound& record = m_sounds[click ? 1 : 0];
  record = Sound();
  if (!sound) return kOk;
  if (module) {
    record.sound = sound;  // a resource name or id of the module
    record.module = module;
    record.flags = SND_RESOURCE;
  } else {
    AfxCopyUtf8(record.name, sizeof record.name, sound);
    // Points into the record's own buffer, so a copy of the record would still refer to the
    // original's name.
    record.sound = record.name;
    record.flags = SND_FILENAME;
  }
  record.flags |= SND_NODEFAULT | SND_NOWAIT | (asynchronous ? SND_ASYNC : SND_SYNC);
  return kOk;
}

// File names are kept as UTF-8 and need converting for the wide call. A resource name may be a
// number packed into the pointer, so it must not be converted or read as text.
void CDrawButton::PlaySoundOf(const Sound& sound) const {
  if (!sound.sound) return;
  if (sound.module) {
    PlaySoundA(sound.sound, sound.module, sound.flags);
  } else {
    PlaySoundW(AfxWide(sound.name).c_str(), nullptr, sound.flags);
  }
}

// --- Window -----------------------------------------------------------------------------------

void CDrawButton::PreSubclassWindow() {
  // The kind of button has to be read before ModifyStyle replaces the type bits with BS_OWNERDRAW.
  // From then on only m_isCheckBox, m_isDefault and m_buttonType know it.
  const DWORD style = GetStyle();
  m_buttonType = style & 0x1F;
  if (style & BS_CHECKBOX) m_isCheckBox = TRUE;
  if (m_buttonType == BS_DEFPUSHBUTTON) {
    m_isDefault = TRUE;
    m_buttonType = BS_PUSHBUTTON;
  }
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CDrawButton::PreTranslateMessage(MSG* msg) {
  // The tooltip sees the mouse only through RelayEvent, so it is created here if no setter has
  // done so before.
  CreateTooltip();
  m_tooltip.RelayEvent(msg);
  // A double click counts as a second click.
  if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

BOOL CDrawButton::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_cursor) {
    ::SetCursor(m_cursor);
    // TRUE ends the handling of the message; otherwise the class cursor would be set over this
    // one.
    return TRUE;
  }
  return CButton::OnSetCursor(window, hitTest, message);
}

// Common end of a hover for the mouse, focus, activation and disabling handlers of a flat button.
// It repaints only when the flag changes, so several of them may call it in a row without flicker.
void CDrawButton::EndHover() {
  if (m_isFlat && m_mouseOnButton) {
    m_mouseOnButton = FALSE;
    Invalidate();
  }
}

void CDrawButton::OnKillFocus(CWnd* newWindow) {
  CButton::OnKillFocus(newWindow);
  EndHover();
}

void CDrawButton::OnCancelMode() {
  CButton::OnCancelMode();
  EndHover();
}

void CDrawButton::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CButton::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE) EndHover();
}

void CDrawButton::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (!enable) {
    // A disabled button cannot keep the focus; it goes to the next control (only when this
    // button held it, so disabling a button never takes the focus from where the user is).
    HWND parent = ::GetParent(m_hWnd);
    if (parent && ::GetFocus() == m_hWnd) {
      // GetNextDlgTabItem can return the button itself when there is no other control to go to.
      // The focus then moves to the parent.
      HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE);
      ::SetFocus(next && next != m_hWnd ? next : parent);
    }
    EndHover();
  }
}

void CDrawButton::OnMouseMove(UINT flags, CPoint point) {
  CButton::OnMouseMove(flags, point);
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  // While the button holds the mouse capture, moves arrive even from outside it, so the window
  // really under the pointer decides.
  HWND under = ::WindowFromPoint(screen);
  // A drag that comes in with the left button held must not light up the button.
  if ((flags & MK_LBUTTON) && !m_mouseOnButton) return;
  // GetActiveWindow returns null when no window of this thread is active, so buttons of a
  // background program stay at rest unless SetTrackAlways was called.
  const bool active = m_alwaysTrack || ::GetActiveWindow() != nullptr;
  if (under == m_hWnd && active) {
    if (!m_mouseOnButton) {
      m_mouseOnButton = TRUE;
      Invalidate();
      PlaySoundOf(m_sounds[0]);
      // A leave request is used up by one WM_MOUSELEAVE, so it is made anew at the start of each
      // hover.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&track);
    }
  } else {
    EndHover();
  }
}

LRESULT CDrawButton::OnMouseLeave(WPARAM, LPARAM) {
  EndHover();
  return 0;
}

// The captured background may still show the old system colours, so it is dropped before
// ResetColors repaints.
LRESULT CDrawButton::OnSysColorChange(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_SYSCOLORCHANGE, wParam, lParam);
  DropCapturedBackground();
  ResetColors(TRUE);
  return 0;
}

// An owner-drawn button no longer carries the default style, so the answer to the dialog manager
// comes from m_isDefault. It needs this to move the default button and to handle Enter.
UINT CDrawButton::OnGetDlgCode() {
  UINT code = CButton::OnGetDlgCode();
  code &= ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
  return code | (m_isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

HBRUSH CDrawButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

BOOL CDrawButton::OnClicked() {
  SetFocus();
  PlaySoundOf(m_sounds[1]);
  // The order sets the priority: a check box never opens its menu, and a link is launched only
  // when there is no menu.
  if (m_isCheckBox) {
    m_checked = !m_checked;
    Invalidate();
  } else if (m_menu.GetSafeHmenu()) {
    DropMenu();
  } else if (m_link[0]) {
    seams::LaunchShellOpen("open", m_link, SW_SHOWMAXIMIZED);
  }
  return FALSE;  // the parent gets the click as well
}

void CDrawButton::DropMenu() {
  // The flag keeps the button drawn as pressed while TrackPopupMenu waits for the user.
  // UpdateWindow paints that state at once.
  m_menuShowing = TRUE;
  Invalidate();
  UpdateWindow();
  HMENU popup = ::GetSubMenu(m_menu.GetSafeHmenu(), 0);
  if (m_menuNotifyWnd) {
    ::SendMessageW(m_menuNotifyWnd, m_menuNotifyMessage, reinterpret_cast<WPARAM>(popup),
                   m_menuNotifyParam);
  }
  CRect window;
  GetWindowRect(&window);
  // TPM_RETURNCMD gives back the chosen id, or 0 when the menu was cancelled, instead of sending a
  // command. The menu opens at the button's lower left corner.
  const UINT command = static_cast<UINT>(::TrackPopupMenu(
      popup, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, window.left,
      window.bottom, 0, m_hWnd, nullptr));
  m_menuShowing = FALSE;
  Invalidate();
  // Posted and not sent, so the target handles the command after this click has been dealt with.
  // The high word 0 marks a menu command.
  if (command && m_menuTarget) ::PostMessageW(m_menuTarget, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CDrawButton::OnLButtonDown(UINT flags, CPoint point) {
  CButton::OnLButtonDown(flags, point);
  // The high word carries the id and the low word 2 for down or 1 for up. An id of 5 gives 0x50002
  // here and 0x50001 on release.
  if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd()) {
    ::SendMessageW(m_pNotifyWnd->GetSafeHwnd(), kDrawButtonDownMessage, flags,
                   (static_cast<LPARAM>(m_nNotifyId & 0xFFFF) << 16) + 2);
  }
}

void CDrawButton::OnLButtonUp(UINT flags, CPoint point) {
  // The base class raises the click first, so the notify window hears of the release after
  // OnClicked has run, popup menu included.
  CButton::OnLButtonUp(flags, point);
  if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd()) {
    ::SendMessageW(m_pNotifyWnd->GetSafeHwnd(), kDrawButtonUpMessage, 0,
                   (static_cast<LPARAM>(m_nNotifyId & 0xFFFF) << 16) + 1);
  }
}

// Owner-drawn items have no text from which Windows could find the access key, so the menu class
// looks it up.
LRESULT CDrawButton::OnMenuChar(WPARAM wParam, LPARAM lParam) {
  if (m_menu.GetSafeHmenu()) {
    return COwnerMenu::FindKeyboardShortcut(LOWORD(wParam), HIWORD(wParam),
                                            CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
  }
  return Default();
}

void CDrawButton::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
  if (item && item->CtlType == ODT_MENU && m_menu.GetSafeHmenu()) {
    m_menu.MeasureItem(item);
    return;
  }
  CButton::OnMeasureItem(id, item);
}

// Keeps the default state that the dialog manager asks for but not the style. Clearing 0x14 and
// setting BS_OWNERDRAW, 0x0B, turns any type in the lowest five bits into 0x0B. Other types leave
// m_isDefault alone.
LRESULT CDrawButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  const UINT type = static_cast<UINT>(wParam) & 0x1F;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_isDefault = type == BS_DEFPUSHBUTTON;
  // The button stays owner-drawn whatever the dialog manager asks.
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x14)) | BS_OWNERDRAW, lParam);
}

// The button has two states, so an indeterminate check counts as checked.
LRESULT CDrawButton::OnSetCheck(WPARAM wParam, LPARAM) {
  SetChecked(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, TRUE);
  return 0;
}

LRESULT CDrawButton::OnGetCheck(WPARAM, LPARAM) { return m_checked; }

// --- Painting ---------------------------------------------------------------------------------

void CDrawButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  HDC hdc = item->hDC;
  // A checked box is drawn like a held button, and a menu button stays pressed while its menu is
  // open. The helpers below read these members, so they must be set before any painting.
  if (m_isCheckBox) {
    m_isPressed = (item->itemState & ODS_SELECTED) || m_checked;
  } else {
    m_isPressed = (item->itemState & ODS_SELECTED) || m_menuShowing;
  }
  m_isFocused = (item->itemState & ODS_FOCUS) != 0;
  m_isDisabled = (item->itemState & ODS_DISABLED) != 0;
  CRect rect(item->rcItem);
  SetBkMode(hdc, TRANSPARENT);

  if (!m_isFlat && (m_isFocused || m_isDefault)) {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(hdc, &rect, black);
    DeleteObject(black);
    // The edges and the focus rectangle are laid out from the smaller rectangle and so fall inside
    // the black frame.
    rect.DeflateRect(1, 1);
  }

  if (m_drawTransparent) {
    // The parent is copied only when no copy exists: at the first paint, and after SetTransparent
    // or a colour change has dropped it.
    if (!m_backgroundDc) {
      HWND parent = ::GetParent(m_hWnd);
      HDC parentDc = ::GetDC(parent);
      CaptureBackground(CDC::FromHandle(parentDc));
      ::ReleaseDC(parent, parentDc);
    }
    if (m_backgroundDc) {
      BitBlt(hdc, 0, 0, item->rcItem.right - item->rcItem.left,
             item->rcItem.bottom - item->rcItem.top, m_backgroundDc, 0, 0, SRCCOPY);
    }
  } else {
    PaintBackground(dc, &rect);
  }

  if (m_isPressed) {
    if (!m_isFlat) {
      HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
      FrameRect(hdc, &rect, shadow);
      DeleteObject(shadow);
    } else if (m_drawBorder) {
      PaintBorder(dc, &rect);
    }
  } else if (!m_isFlat) {
    // A rectangle's right and bottom lie just outside it. For a button of 80 by 24, r is 79 and b
    // is 23, the last pixels that show.
    const int r = rect.right - 1;
    const int b = rect.bottom - 1;
    Line(hdc, rect.left, b, rect.left, rect.top, GetSysColor(COLOR_BTNHIGHLIGHT));
    Line(hdc, rect.left, rect.top, r, rect.top, GetSysColor(COLOR_BTNHIGHLIGHT));
    Line(hdc, rect.left + 1, b - 1, rect.left + 1, rect.top + 1, GetSysColor(COLOR_3DLIGHT));
    Line(hdc, rect.left + 1, rect.top + 1, r - 1, rect.top + 1, GetSysColor(COLOR_3DLIGHT));
    Line(hdc, rect.left, b, r, b, GetSysColor(COLOR_3DDKSHADOW));
    // Goes to b + 1 because Line leaves out its end point; the corner pixel would otherwise be
    // missing.
    Line(hdc, r, rect.top, r, b + 1, GetSysColor(COLOR_3DDKSHADOW));
    Line(hdc, rect.left + 1, b - 1, r - 1, b - 1, GetSysColor(COLOR_BTNSHADOW));
    Line(hdc, r - 1, rect.top + 1, r - 1, b, GetSysColor(COLOR_BTNSHADOW));
  } else if (m_mouseOnButton && m_drawBorder) {
    PaintBorder(dc, &rect);
  }

  CString caption;
  GetWindowText(caption);
  CRect captionRect(item->rcItem);
  const BOOL hasCaption = !caption.IsEmpty();
  if (m_icons[0].handle || m_icons[1].handle) {
    PaintIcon(dc, hasCaption, &item->rcItem, &captionRect, m_isPressed, m_isDisabled);
  } else if (m_pictures[0].bitmap || m_pictures[1].bitmap) {
    ::SetBkColor(hdc, RGB(255, 255, 255));
    PaintBitmap(dc, hasCaption, &item->rcItem, &captionRect, m_isPressed, m_isDisabled);
    // With bitmaps the caption is centred over the whole button. With icons it keeps the area that
    // ImagePosition has left beside or below the image.
    captionRect = item->rcItem;
  }
  if (hasCaption) {
    PaintCaption(dc, caption, &item->rcItem, &captionRect, m_isPressed, m_isDisabled);
  }

  if (m_isFocused && (!m_isFlat || m_drawFlatFocus)) {
    CRect focus(rect);
    focus.DeflateRect(3, 3);
    DrawFocusRect(hdc, &focus);
  }
}

// Hover and press win over focus, and focus wins over rest. This runs only for buttons that are
// not transparent.
void CDrawButton::PaintBackground(CDC* dc, CRect* rect) {
  COLORREF colour = m_colors[kColorBkOut];
  if (m_mouseOnButton || m_isPressed) {
    colour = m_colors[kColorBkIn];
  } else if (m_isFocused) {
    colour = m_colors[kColorBkFocus];
  }
  dc->FillSolidRect(rect, colour);
}

void CDrawButton::PaintBorder(CDC* dc, CRect* rect) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Shadow at the top left makes the button look sunken, light at the top left makes it look
  // raised.
  if (m_isPressed) {
    dc->Draw3dRect(rect, shadow, light);
  } else {
    dc->Draw3dRect(rect, light, shadow);
  }
}

// Places the image and, when there is a caption, takes the image's space away from the caption's
// area. With kAlignHoriz, a button of 100 by 24, an image of 16 by 16 and a margin of 4, the image
// starts at 4, 4 and the caption at 20. Alignments without a case leave the image at the item's
// corner and the caption area whole.
void CDrawButton::ImagePosition(BOOL hasCaption, const RECT& item, CRect* caption, int width,
                                int height, BOOL pressed, CRect* image) const {
  *image = item;
  switch (m_alignment) {
    case kAlignHoriz:
      if (hasCaption) {
        image->left += m_marginX;
        caption->left += width + m_marginX;
      } else {
        image->left += (image->Width() - width) / 2;
      }
      image->top += (image->Height() - height) / 2;
      break;
    case kAlignVert:
      image->left += (image->Width() - width) / 2;
      if (hasCaption) {
        image->top = m_marginY;
        caption->top += height;
      } else {
        image->top += (image->Height() - height) / 2;
      }
      break;
    case kAlignHorizRight: {
      if (hasCaption) {
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        // The right edge must be worked out before left is overwritten. With a width of 100, an
        // image of 16 and a margin of 4, the caption runs from 4 to 80 and the image starts at 80.
        caption->right = caption->right - (caption->left + m_marginX + width);
        caption->left = m_marginX;
        image->left = client.Width() - m_marginX - width;
        image->top += (image->Height() - height) / 2;
      } else {
        image->left += (image->Width() - width) / 2;
      }
      break;
    }
    default:
      break;
  }
  // The offset goes in before right and bottom are derived from left and top, so the image moves
  // without changing size.
  if (pressed && !m_isCheckBox) image->OffsetRect(m_pressOffsetX, m_pressOffsetY);
  image->right = image->left + width;
  image->bottom = image->top + height;
}

void CDrawButton::PaintIcon(CDC* dc, BOOL hasCaption, RECT* item, CRect* caption, BOOL pressed,
                            BOOL disabled) {
  // An unchecked box is at rest even under the mouse; other buttons are at rest when neither
  // pressed nor hovered. Without a rest icon the hover icon serves both states.
  const bool atRest = (m_isCheckBox && !pressed) || (!pressed && !m_mouseOnButton);
  const Icon& icon = (m_icons[1].handle && atRest) ? m_icons[1] : m_icons[0];
  if (!icon.handle) return;
  CRect image;
  ImagePosition(hasCaption, *item, caption, icon.width, icon.height, pressed, &image);
  DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon.handle), 0,
             image.left, image.top, image.Width(), image.Height(),
             DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CDrawButton::PaintBitmap(CDC* dc, BOOL hasCaption, RECT* item, CRect* caption, BOOL pressed,
                              BOOL disabled) {
  const bool atRest = (m_isCheckBox && !pressed) || (!pressed && !m_mouseOnButton);
  const Picture* picture = &m_pictures[0];
  // The disabled picture is used only at rest and only when m_useDisabledBitmap is set. Whatever
  // is missing falls back to the rest picture and then to the hover picture.
  if (atRest) {
    if (disabled && m_useDisabledBitmap && m_pictures[2].bitmap) {
      picture = &m_pictures[2];
    } else if (m_pictures[1].bitmap) {
      picture = &m_pictures[1];
    }
  }
  if (!picture->bitmap) return;
  CRect image;
  ImagePosition(hasCaption, *item, caption, picture->width, picture->height, pressed, &image);
  HDC hdc = dc->GetSafeHdc();
  HDC source = CreateCompatibleDC(hdc);
  ::SetBkColor(hdc, RGB(255, 255, 255));
  ::SetTextColor(hdc, RGB(0, 0, 0));
  // Black text and white background turn the mask's 0 bits black and its 1 bits white. AND
  // therefore cuts a black hole where the picture is opaque, and OR fills it; the transparent
  // pixels are black in the picture and add nothing. The mask has to come first.
  HGDIOBJ old = SelectObject(source, picture->mask);
  BitBlt(hdc, image.left, image.top, picture->width, picture->height, source, 0, 0, SRCAND);
  SelectObject(source, picture->bitmap);
  BitBlt(hdc, image.left, image.top, picture->width, picture->height, source, 0, 0, SRCPAINT);
  SelectObject(source, old);
  DeleteDC(source);
}

void CDrawButton::PaintCaption(CDC* dc, const char* caption, RECT*, CRect* captionRect,
                               BOOL pressed, BOOL disabled) {
  HDC hdc = dc->GetSafeHdc();
  if (pressed && !m_isCheckBox) captionRect->OffsetRect(m_pressOffsetX, m_pressOffsetY);
  const std::wstring text = AfxWide(caption);
  // DT_CALCRECT draws nothing but shrinks the rectangle to the wrapped text, which is then moved
  // to the middle: text 40 wide in an area of 100 moves right by 30.
  CRect centred(*captionRect);
  DrawTextW(hdc, text.c_str(), -1, &centred, m_textAlign | DT_WORDBREAK | DT_CALCRECT);
  centred.OffsetRect((captionRect->Width() - centred.Width()) / 2,
                     (captionRect->Height() - centred.Height()) / 2);
  SetBkMode(hdc, TRANSPARENT);
  if (disabled) {
    // Disabled text is drawn twice for an engraved look, first in the light colour one pixel to
    // the right and down, then in the shadow colour on top. The reverse order would put the light
    // copy over the text.
    centred.OffsetRect(1, 1);
    ::SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(hdc, text.c_str(), -1, &centred, m_textAlign | DT_WORDBREAK);
    centred.OffsetRect(-1, -1);
    ::SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
    DrawTextW(hdc, text.c_str(), -1, &centred, m_textAlign | DT_WORDBREAK);
  } else {
    const bool hot = m_mouseOnButton || pressed;
    ::SetTextColor(hdc, m_colors[hot ? kColorFgIn : kColorFgOut]);
    ::SetBkColor(hdc, m_colors[hot ? kColorBkIn : kColorBkOut]);
    DrawTextW(hdc, text.c_str(), -1, &centred, m_textAlign | DT_WORDBREAK);
  }
}
