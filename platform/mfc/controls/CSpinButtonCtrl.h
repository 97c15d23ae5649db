/*
 * Declares a thin CWnd-derived wrapper with no data of its own; Create must give it a window
 * before the other calls.
 */
#pragma once
// An up-down control.
#include <windows.h>
#include <commctrl.h>

#include "mfc/window/CWnd.h"

class WVMFC_API CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  CSpinButtonCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The short parameters limit this form to 16-bit ends; SetRange32 takes wider ones.
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int position);
  int GetPos() const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  int SetBase(int base);
};
