#pragma once
// The shell's folder browser (file-system folders only), or with the file-dialog test seam on,
// the seam's next answer.
#include "mfc/MfcWindows.h"

// True with the chosen folder; false when cancelled.
bool ChooseFolder(HWND owner, const char* title, CString* folder);
