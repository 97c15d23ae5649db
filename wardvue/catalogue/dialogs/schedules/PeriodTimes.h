#pragma once
// The time pickers of the period editors.
#include <windows.h>

#include "devices/schedules/CSchTime.h"

namespace catalogue {

SYSTEMTIME PickerTime(HWND dialog, int id);
void SetPickerTime(HWND dialog, int id, int hour, int minute, int second);
// Shows the start and end of the period in the two pickers.
void ShowPeriodTimes(HWND dialog, int startId, int endId, const CSchTime& period);

}  // namespace catalogue
