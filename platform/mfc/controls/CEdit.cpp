/*
 * Drives a standard EDIT window, with EM_ messages for limits, selection and state and WM_
 * messages for the clipboard. The control holds the text, selection and undo state; nothing is
 * cached here, so each query asks the window again.
 */
#include "mfc/controls/CEdit.h"

#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
}

// Zero lifts the limit to the control's maximum. A limit restrains user input and does not shorten
// text already present.
void CEdit::LimitText(int maxChars) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0); }
void CEdit::SetLimitText(UINT maxChars) { ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, maxChars, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
// A range of (0, -1) selects everything and a start of -1 removes the selection.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  // EM_SETSEL does not scroll by itself, so the caret is brought into view separately.
  if (!noScroll) ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}
void CEdit::GetSel(int& start, int& end) const {
  // The positions are fetched through pointers because the message's return value has just 16 bits
  // for each.
  DWORD first = 0, last = 0;
  ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}
// With an empty selection the text is inserted at the caret.
void CEdit::ReplaceSel(const char* text, BOOL canUndo) {
  ::SendMessageW(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(AfxWide(text).c_str()));
}
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, readOnly, 0));
}
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
// A zero character shows the text as typed.
void CEdit::SetPasswordChar(wchar_t character) { ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, character, 0); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL modified) { ::SendMessageW(m_hWnd, EM_SETMODIFY, modified, 0); }
void CEdit::SetMargins(UINT left, UINT right) {
  ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right));
}
void CEdit::Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }
BOOL CEdit::Undo() { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_UNDO, 0, 0)); }
