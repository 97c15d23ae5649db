/*
 * Fills the global name tables by splitting one comma-separated language text for each.
 */
#include "devices/schedules/ScheduleTexts.h"

#include "app/AppGlobals.h"
#include "helpers/ClientHelpers.h"
#include "mfc/core/CStringArray.h"

CString g_weekdayNames[8];
CString g_triggerNames[3];
CString g_actionNames[4];

namespace {

void FillTable(const char* key, CString* table, int entries) {
  CStringArray parts;
  SplitString(g_language.GetText(key), &parts, ',');
  // Parts count from 0 and entries from 1, so part 0 becomes entry 1; surplus parts are dropped.
  for (int k = 1; k <= entries && k <= parts.GetSize(); ++k) table[k] = parts[k - 1];
}

}  // namespace

void LoadScheduleTexts() {
  FillTable("#0169", g_weekdayNames, 7);
  FillTable("#0170", g_triggerNames, 2);
  FillTable("#0171", g_actionNames, 3);
}
