/*
 * The window class decides how a control is switched: a name that contains "Edit", such as
 * "RichEdit20W", gets the read-only message, anything else EnableWindow.
 */
#include <cwchar>

#include "helpers/ClientHelpers.h"

void EnableDlgItem(HWND dialog, int controlId, BOOL enable) {
  HWND control = GetDlgItem(dialog, controlId);
  if (!control) return;
  wchar_t className[128] = {};
  GetClassNameW(control, className, 128);
  if (std::wcsstr(className, L"Edit"))
    SendMessageW(control, EM_SETREADONLY, enable ? FALSE : TRUE, 0);
  else
    EnableWindow(control, enable);
}
