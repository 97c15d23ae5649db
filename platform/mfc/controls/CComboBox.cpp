/*
 * Drives a standard COMBOBOX window through CB_ messages, converting UTF-8 to wide text on the way
 * in and back on the way out. Calls that send text share SendText; GetLBText does the reverse and
 * depends on GetLBTextLen for its buffer size. Failures come back as the control's negative CB_ERR
 * codes, unchanged.
 */
#include "mfc/controls/CComboBox.h"

#include <vector>

#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
// The converted string is a temporary that lives until the full expression ends, so its pointer
// stays valid while SendMessageW runs. Splitting the expression would leave it dangling.
LRESULT SendText(HWND window, UINT message, WPARAM wParam, const char* text) {
  return ::SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(AfxWide(text).c_str()));
}
}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::AddString(const char* text) { return static_cast<int>(SendText(m_hWnd, CB_ADDSTRING, 0, text)); }
// Index -1 appends. Unlike AddString, this does not sort the list, even with CBS_SORT.
int CComboBox::InsertString(int index, const char* text) {
  return static_cast<int>(SendText(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(index), text));
}
int CComboBox::DeleteString(UINT index) { return static_cast<int>(::SendMessageW(m_hWnd, CB_DELETESTRING, index, 0)); }
void CComboBox::ResetContent() { ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0)); }
// Index -1 clears the selection; the control then answers CB_ERR although nothing failed.
int CComboBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessageW(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
}
void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  // The length counts wide characters without the terminating zero, hence the extra element. The
  // UTF-8 result can be longer: one "é" has length 1 here but takes two bytes.
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 1, L'\0');
  ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
  text = AfxUtf8(wide.data());
}
// Matches the start of an item, ignoring case. The search begins after startAfter and wraps round;
// -1 searches from the top.
int CComboBox::FindString(int startAfter, const char* text) const {
  return static_cast<int>(SendText(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(startAfter), text));
}
int CComboBox::FindStringExact(int startAfter, const char* text) const {
  return static_cast<int>(SendText(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), text));
}
int CComboBox::SelectString(int startAfter, const char* text) {
  return static_cast<int>(SendText(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(startAfter), text));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(::SendMessageW(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// A failed call gives CB_ERR, all bits set, which looks the same as a stored value of -1.
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CComboBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
void* CComboBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}
void CComboBox::ShowDropDown(BOOL show) { ::SendMessageW(m_hWnd, CB_SHOWDROPDOWN, show, 0); }
int CComboBox::SetDroppedWidth(UINT width) {
  return static_cast<int>(::SendMessageW(m_hWnd, CB_SETDROPPEDWIDTH, width, 0));
}
BOOL CComboBox::LimitText(int maxChars) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(maxChars), 0));
}
// Both positions are packed into 16 bits each. For example (0, -1) becomes 0xFFFF0000, which
// selects the whole text.
BOOL CComboBox::SetEditSel(int start, int end) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
}
