#pragma once
// Starting the record player, from the play-control view's History button and from the device
// list's menu: one way, so both hand it the same command line.
#include <windows.h>

#include "mfc/core/CString.h"

// The record folder: the storage folder (or the program folder) with "Record\" after its
// separator.
CString RecordPlayerFolder();
// "\"<program>\" \"<record folder>\\\"": the folder quoted so a path with spaces stays one
// argument, its closing separator doubled so it does not escape the quote.
CString RecordPlayerCommandLine(const CString& program, const CString& recordFolder);

// Starts "<program folder><file>" with the record folder as its command line. With
// skipWhenOpen, nothing happens while a top-level window titled exactly the file name up to its
// first '.' is open. A start that fails (a missing program or any other cause) is reported
// ("#0318") to owner. True when the program started.
bool StartProgram(const char* fileName, bool skipWhenOpen = true, HWND owner = nullptr);
