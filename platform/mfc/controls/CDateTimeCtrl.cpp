/*
 * Drives the date and time picker with DTM_ messages, using SYSTEMTIME as the exchange format. The
 * CTime overloads convert and then go through the SYSTEMTIME overloads, so validity and clearing
 * are handled in one place.
 */
#include "mfc/controls/CDateTimeCtrl.h"

#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {
SYSTEMTIME ToSystemTime(const CTime& time) {
  SYSTEMTIME value{};
  value.wYear = static_cast<WORD>(time.GetYear());
  value.wMonth = static_cast<WORD>(time.GetMonth());
  value.wDay = static_cast<WORD>(time.GetDay());
  // SYSTEMTIME counts Sunday as 0 while CTime counts it as 1, so Wednesday goes from 4 to 3.
  value.wDayOfWeek = static_cast<WORD>(time.GetDayOfWeek() - 1);
  value.wHour = static_cast<WORD>(time.GetHour());
  value.wMinute = static_cast<WORD>(time.GetMinute());
  value.wSecond = static_cast<WORD>(time.GetSecond());
  return value;
}
}  // namespace

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysDateTimePick32", nullptr, style, rect, parent, id);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME time) const {
  return static_cast<DWORD>(::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

// The caller's time is left untouched unless the control reports GDT_VALID, so check the result
// before using it.
DWORD CDateTimeCtrl::GetTime(CTime& time) const {
  SYSTEMTIME value{};
  const DWORD result = GetTime(&value);
  if (result == GDT_VALID) {
    time = CTime(value.wYear, value.wMonth, value.wDay, value.wHour, value.wMinute, value.wSecond);
  }
  return result;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
  // The flag must agree with the pointer: GDT_NONE tells the control that there is no date to
  // read.
  return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE,
                                          reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetTime(const CTime& time) {
  const SYSTEMTIME value = ToSystemTime(time);
  return SetTime(&value);
}

BOOL CDateTimeCtrl::SetFormat(const char* format) {
  // A null format restores the default format of the control's style. The temporary wide string
  // lasts until the call returns.
  return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETFORMATW, 0,
                                          reinterpret_cast<LPARAM>(format ? AfxWide(format).c_str() : nullptr)));
}

BOOL CDateTimeCtrl::SetRange(const CTime* minimum, const CTime* maximum) {
  SYSTEMTIME range[2] = {};
  // The flags tell the control which of the two slots hold a limit; a null argument leaves its
  // slot zeroed and its flag clear.
  WPARAM which = 0;
  if (minimum) {
    range[0] = ToSystemTime(*minimum);
    which |= GDTR_MIN;
  }
  if (maximum) {
    range[1] = ToSystemTime(*maximum);
    which |= GDTR_MAX;
  }
  return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETRANGE, which, reinterpret_cast<LPARAM>(range)));
}
