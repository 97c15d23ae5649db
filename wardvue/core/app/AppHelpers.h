#pragma once
// Helpers of the start-up that other parts of the client use.
#include <windows.h>

#include "mfc/core/CString.h"

// The program folder: the executable's path up to and including its last backslash.
void GetAppDirectory(CString& folder);
// g_baseFolder := the program folder without its trailing backslash.
void InitDataDirectory();
// WSAStartup for version 2.2; FALSE when it fails or grants another version.
BOOL InitWinsock();
// Creates the missing levels of path ('/' counts as '\'); its first level (such as "D:\")
// must exist. FALSE for an empty path, a missing first level or a level that could not be made.
BOOL CreateFolderPath(const char* path);
// The translation of the language key held by the string-table entry id (empty when either
// is missing).
CString LoadTranslatedString(UINT id);
// A message box with the translated texts of two string-table entries, suffix appended to the
// text; 0 without an owner window.
int TranslatedMessageBox(HWND owner, UINT textId, UINT captionId, UINT style, const char* suffix);
// Dispatches every message waiting for the calling thread.
void PumpMessages();
// The record folder: "<storage folder>\Record" (one separator, however the folder ends), or
// the program folder followed by "Record" without a storage folder.
CString RecordFolder(const char* storageFolder);
// The codec's status window stays off: "display_status" of HKCU\Software\GNU\XviD := 0.
void DisableXvidStatusDisplay();
