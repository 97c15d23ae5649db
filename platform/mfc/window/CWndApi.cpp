// CWnd: the thin members over Win32 (relations, text, geometry, painting, messages).
#include <vector>

#include "mfc/core/AfxState.h"
#include "mfc/gdi/CDC.h"
#include "mfc/gdi/CFont.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/window/CWnd.h"
#include "mfc/app/MessageBoxSeam.h"
#include "mfc/core/TextEdge.h"

// --- Relations ---------------------------------------------------------------------------
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// Win32 returns the previous parent, which is handed back as an object. The window handle itself
// stays the same, and so does m_hWndOwner, so an owner set through SetOwner still wins in GetOwner
// afterwards.
CWnd* CWnd::SetParent(CWnd* newParent) {
  return FromHandle(::SetParent(m_hWnd, newParent->GetSafeHwnd()));
}

// An owner stored by SetOwner takes precedence. Otherwise ::GetParent decides, which answers the
// parent for a child window and the owner for an owned popup.
CWnd* CWnd::GetOwner() const {
  if (m_hWndOwner) return FromHandle(m_hWndOwner);
  return FromHandle(::GetParent(m_hWnd));
}

// Records the owner on the C++ side alone: Win32's own owner relation is unchanged, so
// GetTopLevelParent, which climbs with ::GetParent, doesn't see it.
void CWnd::SetOwner(CWnd* owner) { m_hWndOwner = owner->GetSafeHwnd(); }

// Climbs until ::GetParent has no answer. Because ::GetParent gives the owner of a popup, the walk
// passes through owned dialogs too: a button in a dialog owned by a frame ends at the frame, not
// at the dialog.
CWnd* CWnd::GetTopLevelParent() const {
  HWND top = m_hWnd;
  if (!top) return nullptr;
  while (HWND up = ::GetParent(top)) top = up;
  return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::GetDlgItem(int id, HWND* window) const { *window = ::GetDlgItem(m_hWnd, id); }

namespace {
// Searches breadth before depth at each level: the direct children are compared first, and the
// second loop descends only when none matched. With id 5 on both a direct child and a grandchild,
// the direct child is found even if the grandchild's branch comes earlier in Z order.
HWND FindDescendant(HWND parent, int id, BOOL onlyPermanent) {
  for (HWND child = ::GetTopWindow(parent); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // With onlyPermanent a window counts only if a CWnd object is already attached to it; a bare
    // handle with the right id is passed over, though its children are still searched.
    if (::GetDlgCtrlID(child) == id && (!onlyPermanent || CWnd::FromHandlePermanent(child))) {
      return child;
    }
  }
  for (HWND child = ::GetTopWindow(parent); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (HWND found = FindDescendant(child, id, onlyPermanent)) return found;
  }
  return nullptr;
}

// Parents get the message before their own children. A child without a permanent object is skipped
// under onlyPermanent, yet the descent below it still happens, so attached windows nested inside a
// plain one are reached.
void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                       BOOL onlyPermanent) {
  for (HWND child = ::GetTopWindow(parent); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!onlyPermanent || CWnd::FromHandlePermanent(child)) {
      ::SendMessageW(child, message, wParam, lParam);
    }
    if (deep && ::GetTopWindow(child)) {
      SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
  }
}
}  // namespace

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  HWND found = FindDescendant(m_hWnd, id, onlyPermanent);
  // The lookup follows the search mode: a permanent search returns the attached object, while the
  // wider one may need FromHandle to supply an object for a bare handle.
  return onlyPermanent ? FromHandlePermanent(found) : FromHandle(found);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent) {
  // The check matters because ::GetTopWindow(nullptr) starts at the desktop's top-level windows;
  // without it, an object with no window would send the message to windows across the desktop.
  if (m_hWnd) SendToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextWindow(UINT relation) const {
  return FromHandle(::GetWindow(m_hWnd, relation));
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// GWLP_ID is replaced in place and the previous id comes back. Lookups by id, such as GetDlgItem,
// use the new one from then on.
int CWnd::SetDlgCtrlID(int id) {
  return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id));
}
BOOL CWnd::IsChild(const CWnd* window) const { return ::IsChild(m_hWnd, window->GetSafeHwnd()); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::FindWindow(const char* className, const char* windowName) {
  const std::wstring wideClass = AfxWide(className);
  const std::wstring wideName = AfxWide(windowName);
  // A null argument must stay null here, since Win32 reads it as "match anything"; passing the
  // converted string instead would search for a window with an empty title.
  return FromHandle(::FindWindowW(className ? wideClass.c_str() : nullptr,
                                  windowName ? wideName.c_str() : nullptr));
}

// --- Text --------------------------------------------------------------------------------
void CWnd::SetWindowText(const char* text) { ::SetWindowTextW(m_hWnd, AfxWide(text).c_str()); }

int CWnd::GetWindowText(CString& text) const {
  text = AfxGetWindowText(m_hWnd);
  return text.GetLength();
}

int CWnd::GetWindowText(char* buffer, int size) const {
  // Rejects a non-positive size before the cast to size_t, where -1 would turn into a huge
  // capacity.
  if (!buffer || size <= 0) return 0;
  return AfxCopyUtf8(buffer, static_cast<size_t>(size), AfxGetWindowText(m_hWnd));
}

// Fetches the whole text and measures that, so the count agrees with what GetWindowText(CString&)
// returns. The price is a full copy of the text per call.
int CWnd::GetWindowTextLength() const { return AfxGetWindowText(m_hWnd).GetLength(); }

void CWnd::SetDlgItemText(int id, const char* text) {
  ::SetDlgItemTextW(m_hWnd, id, AfxWide(text).c_str());
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  text = AfxGetWindowText(::GetDlgItem(m_hWnd, id));
  return text.GetLength();
}

// A result of 0 is ambiguous: the control may hold "0" or something that isn't a number. The flag
// behind translated tells the two apart; with isSigned, cast the result to int to see a negative
// value.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}
// Tests the ids upwards, both ends included, and returns the first one checked. The ids of a group
// must therefore be consecutive; 0 means none is checked, so 0 can't serve as a button id here.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  }
  return 0;
}

// The window keeps using the font handle without taking ownership, so the font behind the object
// has to outlive its use by the window.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), redraw);
}

// WM_GETFONT answers null while the control draws with the system font, so that is the handle
// looked up in this case.
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}

// --- Geometry and state ------------------------------------------------------------------
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// A RECT is laid out as two POINTs, hence the count of 2. Mapping both corners in one call also
// lets Win32 keep left and right in order when a window is mirrored, which two separate point
// conversions would not.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to->GetSafeHwnd(), reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  // Turns edges into a position and a size: {10, 20, 110, 70} becomes x 10, y 20, width 100 and
  // height 50.
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter->GetSafeHwnd(), x, y, cx, cy, flags);
}
// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
// Returns nonzero if the window was disabled before the call, which lets a caller restore the
// former state.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  // Win32 needs the structure's size in length before it fills the rest, so callers may pass an
  // uninitialised structure.
  placement->length = sizeof *placement;
  return ::GetWindowPlacement(m_hWnd, placement);
}
// The structure is const here, so the caller must have set length itself; one filled by
// GetWindowPlacement already has it.
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  return ::SetWindowPlacement(m_hWnd, placement);
}
// Centres over the client area of a reference window, or over the primary monitor's work area when
// there is none. The position must be in the coordinates ::SetWindowPos expects: the parent's
// client coordinates for a child, screen coordinates otherwise.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT area{};
  HWND around = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  // A child is centred in its parent even when an alternate owner was passed.
  if (GetStyle() & WS_CHILD) around = ::GetParent(m_hWnd);
  if (around) {
    ::GetClientRect(around, &area);
    ::MapWindowPoints(around, (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr,
                      reinterpret_cast<LPPOINT>(&area), 2);
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT self{};
  ::GetWindowRect(m_hWnd, &self);
  // ::GetWindowRect gives screen coordinates, so a child's rectangle is brought into the same
  // space as area.
  if (GetStyle() & WS_CHILD) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&self), 2);
  // With an area from 0 to 800 and a width of 200, the left edge below becomes (0 + 800 - 200) / 2
  // = 300.
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  ::SetWindowPos(m_hWnd, nullptr, (area.left + area.right - width) / 2,
                 (area.top + area.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
// Returns the window that had the focus before, as SetActiveWindow and SetCapture do for their own
// states.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}

namespace {
// Returns TRUE only when the bits differ from before. Nonzero flags trigger a ::SetWindowPos that
// neither moves nor resizes; SWP_FRAMECHANGED is needed there for a changed frame style to show.
BOOL ModifyLong(HWND window, int index, DWORD remove, DWORD add, UINT flags) {
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
  // Removal comes first, so a bit named in both masks ends up set: 0x5 with remove 0x1 and add 0x3
  // gives 0x7.
  const DWORD changed = (style & ~remove) | add;
  if (style == changed) return FALSE;
  ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(changed));
  if (flags) {
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}
BOOL CWnd::IsWindowFromThisThread() const {
  // Without a window the thread id is 0, which no running thread has, so the answer is FALSE.
  return ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
}

// --- Painting ----------------------------------------------------------------------------
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// The null rectangle marks the entire client area. Painting happens later through WM_PAINT, unless
// UpdateWindow forces it at once.
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::InvalidateRgn(HRGN region, BOOL erase) { ::InvalidateRgn(m_hWnd, region, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
BOOL CWnd::RedrawWindow(LPCRECT update, HRGN region, UINT flags) {
  return ::RedrawWindow(m_hWnd, update, region, flags);
}
// The context is borrowed from the system and has to go back through ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
// Belongs inside WM_PAINT handling and needs a matching EndPaint with the same structure. It also
// validates the update region, which stops further WM_PAINT messages for that area.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint) { return CDC::FromHandle(::BeginPaint(m_hWnd, paint)); }
void CWnd::EndPaint(LPPAINTSTRUCT paint) { ::EndPaint(m_hWnd, paint); }

// --- Messages and timers -----------------------------------------------------------------
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  // The A entry point makes text in system messages such as WM_SETTEXT narrow; Windows converts it
  // for a wide window. Callers must pass char strings here.
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
// Returns before the message is handled, so anything a parameter points to must still exist when
// it is dispatched.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
// Reusing an id on the same window replaces its running timer. With a null function the ticks
// arrive as WM_TIMER.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC function) {
  return ::SetTimer(m_hWnd, id, elapse, function);
}
// A WM_TIMER already posted stays in the queue and can still arrive after this.
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  return AfxShowMessageBox(m_hWnd, text, caption ? caption : "", type);
}

// --- Menus and icons ---------------------------------------------------------------------
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// Null takes the menu bar off the window. The former menu isn't destroyed by the call, so someone
// must still own it.
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
// Returns the icon that was set before. The window takes no ownership, so destroying either icon
// remains the caller's job.
HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(
      ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
void CWnd::DragAcceptFiles(BOOL accept) {
  // The style bit decides whether Explorer's drops reach the window as WM_DROPFILES and thus
  // OnDropFiles; accept moves it from the remove mask to the add mask.
  ModifyStyleEx(accept ? 0 : WS_EX_ACCEPTFILES, accept ? WS_EX_ACCEPTFILES : 0);
}
