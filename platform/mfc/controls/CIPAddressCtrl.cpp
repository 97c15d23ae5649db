/*
 * Drives the SysIPAddress32 control with IPM_ messages. The four-byte overloads pack or unpack a
 * DWORD and leave the message to the DWORD overloads.
 */
#include "mfc/controls/CIPAddressCtrl.h"

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

BOOL CIPAddressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysIPAddress32", nullptr, style, rect, parent, id);
}
void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3) {
  // The first field lands in the high byte: 192, 168, 0, 1 becomes 0xC0A80001.
  SetAddress(static_cast<DWORD>(MAKEIPADDRESS(field0, field1, field2, field3)));
}
void CIPAddressCtrl::SetAddress(DWORD address) { ::SendMessageW(m_hWnd, IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
int CIPAddressCtrl::GetAddress(DWORD& address) const {
  return static_cast<int>(::SendMessageW(m_hWnd, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}
int CIPAddressCtrl::GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const {
  // Starts at zero so the fields have defined values even if the control writes nothing.
  DWORD address = 0;
  const int fields = GetAddress(address);
  field0 = static_cast<BYTE>(FIRST_IPADDRESS(address));
  field1 = static_cast<BYTE>(SECOND_IPADDRESS(address));
  field2 = static_cast<BYTE>(THIRD_IPADDRESS(address));
  field3 = static_cast<BYTE>(FOURTH_IPADDRESS(address));
  return fields;
}
void CIPAddressCtrl::ClearAddress() { ::SendMessageW(m_hWnd, IPM_CLEARADDRESS, 0, 0); }
BOOL CIPAddressCtrl::IsBlank() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, IPM_ISBLANK, 0, 0)); }
// Fields count from 0. A value beyond the last field moves the focus to the first blank one.
void CIPAddressCtrl::SetFieldFocus(WORD field) { ::SendMessageW(m_hWnd, IPM_SETFOCUS, field, 0); }
// The upper bound is packed into the high byte, so 10 to 20 is sent as 0x140A.
void CIPAddressCtrl::SetFieldRange(int field, BYTE lower, BYTE upper) {
  ::SendMessageW(m_hWnd, IPM_SETRANGE, static_cast<WPARAM>(field), MAKEIPRANGE(lower, upper));
}
