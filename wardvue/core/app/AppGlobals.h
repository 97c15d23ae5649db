#pragma once
// Process-wide state of the client that start-up sets.
#include <windows.h>

#include "mfc/core/CString.h"

#include "language/CLanguage.h"

extern CString g_appDir;      // the program folder, with its trailing backslash
extern CString g_appTitle;    // "Wardvue Station" until start-up translates "#0238"
extern CString g_loginTitle;  // "<#0300>-<title>"
extern const char* const g_versionText;  // "1.0.1.10"
extern volatile LONG g_startingCount;    // video starts in progress; interlocked only
extern HANDLE g_batchEvent;              // manual-reset; the batch start waits on it
extern CString g_storagePaths[12];       // the record supervisor's cache of storage paths
// The client's schedule tables: 50 alarm schedules, then 50 record schedules.
extern void* const g_scheduleTables;

// The language table; its prefix is '$' until start-up sets '#'.
extern CLanguage g_language;

// "<title>(V<version>)": the main window's title and the tray icon's tip.
CString MainWindowTitle();
