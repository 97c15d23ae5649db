#pragma once
// Shared by the login and password dialogs.
#include <windows.h>

#include "mfc/core/CString.h"

namespace login_text {

// Longest text the name and password fields take.
constexpr int kMaxFieldLength = 64;
// The timer that gives OK back after a failed attempt's wait.
constexpr UINT_PTR kRetryTimer = 1;

// The language text of key with its "\n" sequences turned into line breaks.
CString Translated(const char* key);
// A message of the dialog, captioned "#0157".
void Show(HWND dialog, const char* key, UINT icon = MB_ICONINFORMATION);
// Disables OK and starts the timer that enables it again after waitMs (on the client clock).
void HoldOk(HWND dialog, unsigned waitMs);
void ReleaseOk(HWND dialog);
void LimitFields(HWND dialog, const int* ids, int count);

}  // namespace login_text
