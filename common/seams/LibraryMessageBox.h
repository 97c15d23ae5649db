#pragma once
#include <windows.h>

// The libraries' fixed-text message boxes. With the message-box seam on (Seams.h), the text
// is logged and the scripted answer (or the box's default button) is returned at once, so
// nothing ever blocks a test.
int ShowLibraryMessageBox(HWND owner, const char* text, const char* caption, UINT type);
