/*
 * Moves times of day between the dialog's time pickers and SYSTEMTIME values or stored periods.
 */
#include "dialogs/schedules/PeriodTimes.h"

#include <commctrl.h>

namespace catalogue {

SYSTEMTIME PickerTime(HWND dialog, int id) {
  SYSTEMTIME time = {};
  SendDlgItemMessageW(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  return time;
}

void SetPickerTime(HWND dialog, int id, int hour, int minute, int second) {
  SYSTEMTIME time = {};
  // The picker takes a whole date and time and refuses an invalid date such as month 0, so today's
  // date fills the fields that the caller does not give.
  GetLocalTime(&time);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMilliseconds = 0;
  SendDlgItemMessageW(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void ShowPeriodTimes(HWND dialog, int startId, int endId, const CSchTime& period) {
  const std::uint8_t* b = period.Bytes();
  SetPickerTime(dialog, startId, b[0], b[1], b[2]);
  SetPickerTime(dialog, endId, b[3], b[4], b[5]);
}

}  // namespace catalogue
