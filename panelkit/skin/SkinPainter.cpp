/*
 * Works on state that the skinned windows own and pass in: the button slots, the hover pointer and
 * the tip pointer. FindHoverButton switches the glow and yields the hover button, which ShowTip
 * and ClickedButton then use. Painting runs from PaintBackground, which holds the whole paint
 * cycle, to RepaintButtons and PaintTipText, which draw on the window afterwards.
 */
#include "panelkit/skin/SkinPainter.h"

#include <string>

#include "mfc/gdi/CBitmap.h"
#include "mfc/gdi/CPaintDC.h"
#include "mfc/window/CWnd.h"
#include "mfc/app/ResourceChain.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/skin/CButtonRect.h"
#include "panelkit/skin/CMytipDlg.h"
#include "panelkit/skin/GdiplusSession.h"
#include "panelkit/PanelkitModule.h"
#include "panelkit/PanelkitResources.h"

namespace skin {

namespace {

// The program's folder, with its last backslash; found once.
const CString& ProgramFolder() {
  static const CString folder = [] {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString text = AfxUtf8(path);
    // For "C:\app\x.exe" the last backslash is at index 6, so 7 characters remain: "C:\app\".
    // Without a backslash, -1 + 1 gives an empty folder.
    return text.Left(text.ReverseFind('\\') + 1);
  }();
  return folder;
}

// The picture: the file as GDI+ reads it, else the bitmap resource along the resource chain
// (with the handle it was made from, which must outlive it).
Gdiplus::Bitmap* LoadPicture(UINT bitmapId, const CString& file, HBITMAP& handle) {
  handle = nullptr;
  Gdiplus::Bitmap* picture = nullptr;
  // The resource is used only when no file name is given; a named file that can't be read yields
  // no picture.
  if (!file.IsEmpty()) {
    picture = new Gdiplus::Bitmap(AfxWide(file).c_str());
  } else if (bitmapId) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(bitmapId)) {
      // Detached so that the local CBitmap doesn't delete the handle the picture was made from.
      handle = static_cast<HBITMAP>(bitmap.Detach());
      picture = Gdiplus::Bitmap::FromHBITMAP(handle, nullptr);
    }
  }
  if (picture && picture->GetLastStatus() != Gdiplus::Ok) {
    delete picture;
    picture = nullptr;
  }
  // The caller gets a handle only together with a picture, so a null result leaves it nothing to
  // free.
  if (!picture && handle) {
    DeleteObject(handle);
    handle = nullptr;
  }
  return picture;
}

}  // namespace

CString BackgroundFile() {
  const CString path = ProgramFolder() + "bk.bmp";
  const DWORD attributes = GetFileAttributesW(AfxWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? path : CString();
}

void PaintBackground(CWnd* window, int framed, UINT bitmapId, const CString& file) {
  // Must come before the early returns: its construction validates the window's update region, and
  // without that WM_PAINT would keep coming.
  CPaintDC dc(window);
  if (file.IsEmpty() && bitmapId == 0) return;
  HBITMAP handle = nullptr;
  Gdiplus::Bitmap* picture = LoadPicture(bitmapId, file, handle);
  if (!picture) return;
  CRect area;
  window->GetWindowRect(&area);
  const int width = area.Width();
  const int height = area.Height();
  {
    // The inner scope ends the brush and graphics before their picture is deleted.
    Gdiplus::Graphics graphics(dc.m_hDC);
    Gdiplus::TextureBrush texture(picture, Gdiplus::WrapModeTile);
    if (framed) {
      Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
      graphics.FillRectangle(&black, 0, 0, width, height);
      // The black left visible is 2 pixels wide at the left and 26 high at the top; whatever
      // reaches past the window is clipped.
      graphics.FillRectangle(&texture, 2, 26, width, height);
    } else {
      graphics.FillRectangle(&texture, 0, 0, width, height);
    }
  }
  delete picture;
  if (handle) DeleteObject(handle);
}

CButtonRect* FindHoverButton(CButtonRect* const (&slots)[kButtonSlots], CPoint point) {
  CButtonRect* hover = nullptr;
  for (CButtonRect* button : slots) {
    if (!button) continue;
    if (button->PtInRect(point)) {
      // Repaints only on a change of state, so moving within a glowing button doesn't redraw it
      // each time.
      if (!button->IsFoucus()) button->SetFocus(1);
      hover = button;
    } else if (button->IsFoucus()) {
      button->SetFocus(0);
    }
  }
  return hover;
}

void DeleteButtons(CButtonRect* (&slots)[kButtonSlots], CButtonRect*& hover) {
  for (CButtonRect*& button : slots) {
    delete button;
    button = nullptr;
  }
  // The hover button was one of them: a later click must not reach it.
  hover = nullptr;
}

// Takes ownership of button in either case. It must not be the one already in the slot, which is
// deleted before the new pointer is stored.
void ReplaceButton(CButtonRect* (&slots)[kButtonSlots], CButtonRect*& hover, int slot,
                   CButtonRect* button) {
  if (slot < 0 || slot >= kButtonSlots) {
    delete button;
    return;
  }
  if (hover == slots[slot]) hover = nullptr;
  delete slots[slot];
  slots[slot] = button;
}

CButtonRect* ClickedButton(CButtonRect* const (&slots)[kButtonSlots], CButtonRect*& hover,
                           CPoint point) {
  // Covers a click that arrives before any mouse move. A hover button already set is not searched
  // again, only checked against the point.
  if (!hover) hover = FindHoverButton(slots, point);
  return hover && hover->PtInRect(point) && hover->IsFoucus() ? hover : nullptr;
}

void RepaintButtons(CButtonRect* const (&slots)[kButtonSlots]) {
  for (CButtonRect* button : slots) {
    if (button) button->ReflushDC(nullptr);
  }
}

void ShowTip(CMytipDlg*& tip, CButtonRect* hover, bool startTimer) {
  const CString text = hover->GetWndText();
  // A button that paints its own caption returns an empty text and so gets no tip.
  if (text.IsEmpty()) return;
  CResourceSwitch own(PanelkitModule());
  if (!tip) {
    tip = new CMytipDlg(nullptr);
    if (!tip->Create(IDD_PANELKIT_TIP, nullptr)) {
      // Back to null, so the next hover tries again.
      delete tip;
      tip = nullptr;
      return;
    }
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  const int characters = static_cast<int>(AfxWide(text).size());
  // Allows 9 pixels per character: 10 characters make the tip 90 wide. The cursor ends up 12
  // pixels below the 20-pixel-high tip, within the 20-pixel margin its timer allows.
  tip->MoveWindow(cursor.x - 32, cursor.y - 32, 9 * characters, 20, TRUE);
  tip->SetTipText(text);
  // Setting the same timer id again restarts the 2 seconds, so moving over the button puts off the
  // check.
  if (startTimer) tip->SetTimer(kTipTimer, 2000, nullptr);
  // Shown without activation, so the owner keeps the keyboard focus.
  tip->ShowWindow(SW_SHOWNOACTIVATE);
  tip->Invalidate();
}

void HideTip(CMytipDlg* tip) {
  if (tip && tip->m_hWnd) tip->ShowWindow(SW_HIDE);
}

void PaintTipText(CWnd* window, const char* text, int rightMargin) {
  if (!text || !*text) return;
  CRect area;
  window->GetWindowRect(&area);
  // A temporary button without pictures serves as the text painter. The margin shifts the centre:
  // a width of 100 with margin 10 centres the text at 45.
  CButtonRect painter(0, 0, area.Width() - rightMargin, area.Height(), window, 0, RGB(0, 0, 0));
  painter.DrawNewText(text, 0);
}

}  // namespace skin
