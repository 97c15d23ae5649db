/*
 * Wraps an up-down window by sending UDM_ messages to m_hWnd, so the range, position, base and
 * buddy are held by the window. The short and int range calls meet in the same 32-bit messages.
 */
#include "mfc/controls/CSpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_updown32", nullptr, style, rect, parent, id);
}
void CSpinButtonCtrl::SetRange(short lower, short upper) { SetRange32(lower, upper); }
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  ::SendMessageW(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
// Returns the position before the change, not the new one.
int CSpinButtonCtrl::SetPos(int position) {
  return static_cast<int>(::SendMessageW(m_hWnd, UDM_SETPOS32, 0, position));
}
// The zero lParam asks for no error flag, so the caller gets only the number.
int CSpinButtonCtrl::GetPos() const {
  return static_cast<int>(::SendMessageW(m_hWnd, UDM_GETPOS32, 0, 0));
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return FromHandle(reinterpret_cast<HWND>(
      ::SendMessageW(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->GetSafeHwnd()), 0)));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0)));
}
// The base is 10 or 16; the result is the previous base, or zero when the control refuses the new
// one.
int CSpinButtonCtrl::SetBase(int base) {
  return static_cast<int>(::SendMessageW(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(base), 0));
}
