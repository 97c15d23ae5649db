#pragma once
// Message boxes of the window layer. Texts are UTF-8 and shown through the wide function;
// with the message-box seam on (common/seams/Seams.h) no window appears: the text is logged and
// the scripted answer (or the box's default button) comes back at once.
#include <windows.h>

#include "mfc/WvMfcApi.h"

WVMFC_API int AfxShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Owned by the main window's last active popup, captioned with the application's name.
WVMFC_API int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The text is the string-table entry textId (resource chain).
WVMFC_API int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = (UINT)-1);
