/*
 * Wraps a toolbar window, sending TB_ messages to m_hWnd and turning returned handles into
 * CImageList or CWnd objects. Create also tells the control the button structure size, which has
 * to happen before buttons are added. Buttons are addressed in two ways: state calls such as
 * EnableButton take a command id, while GetButton and GetItemRect take a zero-based position.
 * CommandToIndex leads from the first to the second.
 */
#include "mfc/controls/CToolBarCtrl.h"

#include "mfc/gdi/CImageList.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

namespace {
// Shared by the image list calls below, whose messages answer with a raw handle packed in an
// LRESULT.
CImageList* ListOf(LRESULT handle) { return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(handle)); }
}  // namespace

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Stops here on failure, as there is no window to receive the size message.
  if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, style, rect, parent, id)) return FALSE;
  ::SendMessageW(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return TRUE;
}

// The result is the list used before, not the one just set. The hot and disabled setters follow
// the same pattern with their own lists.
CImageList* CToolBarCtrl::SetImageList(CImageList* list) {
  return ListOf(::SendMessageW(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list->GetSafeHandle())));
}
CImageList* CToolBarCtrl::SetHotImageList(CImageList* list) {
  return ListOf(::SendMessageW(m_hWnd, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(list->GetSafeHandle())));
}
CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* list) {
  return ListOf(::SendMessageW(m_hWnd, TB_SETDISABLEDIMAGELIST, 0,
                               reinterpret_cast<LPARAM>(list->GetSafeHandle())));
}
CImageList* CToolBarCtrl::GetImageList() const { return ListOf(::SendMessageW(m_hWnd, TB_GETIMAGELIST, 0, 0)); }
DWORD CToolBarCtrl::SetExtendedStyle(DWORD style) {
  // The zero wParam is an empty mask, which makes the control replace the whole extended style. To
  // add one bit, combine it with GetExtendedStyle first. The previous style is returned.
  return static_cast<DWORD>(::SendMessageW(m_hWnd, TB_SETEXTENDEDSTYLE, 0, style));
}
DWORD CToolBarCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(::SendMessageW(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0));
}
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }
BOOL CToolBarCtrl::GetButton(int index, TBBUTTON* button) const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(button)));
}
BOOL CToolBarCtrl::EnableButton(int id, BOOL enable) {
  // The control reads the flag from the low word of lParam, so MAKELPARAM puts enable there;
  // CheckButton and HideButton do likewise.
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(enable, 0)));
}
BOOL CToolBarCtrl::CheckButton(int id, BOOL check) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELPARAM(check, 0)));
}
BOOL CToolBarCtrl::HideButton(int id, BOOL hide) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(hide, 0)));
}
BOOL CToolBarCtrl::IsButtonEnabled(int id) const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0));
}
BOOL CToolBarCtrl::IsButtonChecked(int id) const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0));
}
// Takes a position, so a caller holding a command id converts it with CommandToIndex. A hidden
// button has no rectangle and gives FALSE.
BOOL CToolBarCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(rect)));
}
BOOL CToolBarCtrl::SetButtonSize(CSize size) {
  // Width goes in the low word and height in the high word: 24 by 22 becomes 0x00160018.
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}
BOOL CToolBarCtrl::SetBitmapSize(CSize size) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}
// Returns -1 when no button has this id, so check the result before using it as an index.
int CToolBarCtrl::CommandToIndex(UINT id) const {
  return static_cast<int>(::SendMessageW(m_hWnd, TB_COMMANDTOINDEX, id, 0));
}
CWnd* CToolBarCtrl::GetToolTips() const {
  return FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TB_GETTOOLTIPS, 0, 0)));
}
