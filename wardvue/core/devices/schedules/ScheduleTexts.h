#pragma once
// Display names of weekdays (1 Sunday .. 7 Saturday), triggers (1 motion, 2 external input)
// and actions (1 siren, 2 snapshot, 3 record). Entry 0 of each table stays empty.
#include "mfc/core/CString.h"

extern CString g_weekdayNames[8];
extern CString g_triggerNames[3];
extern CString g_actionNames[4];

// Fills the tables from the language texts of the weekday, trigger and action lists. A text
// with fewer parts than entries leaves the remaining entries as they were.
void LoadScheduleTexts();
