// CWnd: the default message handlers. Each hands the current message on; those of messages a
// control sends its parent first let the control handle its own (reflection).
#include "mfc/core/AfxState.h"
#include "mfc/gdi/CDC.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/window/CWnd.h"

// Here and below, the arguments are left unnamed because Default() works from the current message.
// An override that calls its base with changed values therefore doesn't alter what is handed on.
// For WM_CREATE the result counts: -1 makes window creation fail.
int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
// Nonzero tells Windows that the background has been erased; with zero, BeginPaint reports that
// erasing is still due.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
// The hit code passes through unchanged, and Windows uses it to choose between client and
// non-client mouse messages.
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
// The result is a set of DLGC_ bits by which a control tells the dialog manager which keys it
// wants for itself.
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }

// The control may supply its own brush: when the reflected message is handled, that result is
// returned and Default() isn't called. A null window goes straight to the default.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* window, UINT) {
  LRESULT brush = 0;
  if (window && ReflectLastMsg(window->m_hWnd, &brush)) return reinterpret_cast<HBRUSH>(brush);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
  // For a menu item hwndItem holds the menu's handle instead of a window's, so it must not be used
  // for reflection. A menu without a known object falls through to Default().
  if (item && item->CtlType == ODT_MENU) {
    if (CMenu* menu = AfxLookupMenu(reinterpret_cast<HMENU>(item->hwndItem))) {
      menu->DrawItem(item);
      return;
    }
  } else if (item && ReflectLastMsg(item->hwndItem)) {
    return;
  }
  Default();
}

// Unlike the draw structure, this one names no window or menu. A menu is therefore found through
// the id of its item, and a control through ::GetDlgItem with the id from the message.
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
  if (item && item->CtlType == ODT_MENU) {
    if (CMenu* menu = CMenu::FindPermanentMenuOf(item->itemID)) {
      menu->MeasureItem(item);
      return;
    }
  } else if (item) {
    if (HWND control = ::GetDlgItem(m_hWnd, id)) {
      if (ReflectLastMsg(control)) return;
    }
  }
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
  // The cast relies on the CWnd part lying at the start of CScrollBar. Messages from the window's
  // own scroll bar name no control, so they take the Default() path.
  HWND control = reinterpret_cast<CWnd*>(bar)->GetSafeHwnd();
  if (control && ReflectLastMsg(control)) return;
  Default();
}

// Works as OnHScroll does: a scroll bar control gets first say, and its refusal leads to
// Default().
void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
  HWND control = reinterpret_cast<CWnd*>(bar)->GetSafeHwnd();
  if (control && ReflectLastMsg(control)) return;
  Default();
}
