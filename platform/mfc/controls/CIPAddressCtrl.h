#pragma once
// An IP address control (four fields; as a DWORD the first field is the high byte).
#include <windows.h>
#include <commctrl.h>

#include "mfc/window/CWnd.h"

class WVMFC_API CIPAddressCtrl : public CWnd {
  DECLARE_DYNAMIC(CIPAddressCtrl)

 public:
  CIPAddressCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
  void SetAddress(DWORD address);
  // The number of fields that are not blank.
  int GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const;
  int GetAddress(DWORD& address) const;
  void ClearAddress();
  BOOL IsBlank() const;
  void SetFieldFocus(WORD field);
  void SetFieldRange(int field, BYTE lower, BYTE upper);
};
