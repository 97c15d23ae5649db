#pragma once
// A date and time picker; the format text is UTF-8.
#include <windows.h>
#include <commctrl.h>

#include "mfc/core/CTime.h"
#include "mfc/window/CWnd.h"

class WVMFC_API CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)

 public:
  CDateTimeCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // GDT_VALID with the value, or GDT_NONE (a picker with a cleared check box).
  DWORD GetTime(CTime& time) const;
  DWORD GetTime(LPSYSTEMTIME time) const;
  BOOL SetTime(const CTime& time);
  BOOL SetTime(const SYSTEMTIME* time);  // null clears a picker with a check box
  BOOL SetFormat(const char* format);
  BOOL SetRange(const CTime* minimum, const CTime* maximum);
};
