#pragma once
#include <windows.h>

// The libraries' fixed-text message boxes. With the message-box seam on, the text is
// appended to the seam's log and IDOK is returned at once, so nothing ever blocks a test.
int ShowLibraryMessageBox(HWND owner, const char* text, const char* caption, UINT type);
