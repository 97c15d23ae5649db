#pragma once
// The client's message boxes (UTF-8 texts). With the message-box seam on, the text is logged
// instead of shown, so no test ever blocks on a box.
#include <windows.h>

int ClientMessageBox(HWND owner, const char* text, const char* caption, UINT style);
