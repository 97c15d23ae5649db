#pragma once
// The record files under "Msg_db\" that the store cannot read whole: damaged (cut, overwritten)
// or there but unreadable. The store never writes such a file, so the operator is told once at
// start which ones they are.
#include <windows.h>

#include <vector>

#include "mfc/core/CString.h"

// The paths of the client's record files (settings, devices, schedules, alarm log) that are
// not whole, in that order; missing files are new ones and are not listed.
std::vector<CString> UnreadableRecordFiles();

// One box ("#0427" and the paths, one a line) when any file is listed; nothing otherwise.
void ReportUnreadableRecordFiles(HWND owner);
