/*
 * Gives the login dialogs their translated messages, their field limits and the pause after a
 * failure. HoldOk starts kRetryTimer on the dialog itself, whose own OnTimer has to call
 * ReleaseOk.
 */
#include "login/LoginText.h"

#include "app/AppGlobals.h"
#include "app/ClientClock.h"
#include "app/ClientMessageBox.h"

namespace login_text {

CString Translated(const char* key) {
  const char* text = g_language.GetText(key);
  CString result = text ? text : key;
  result.Replace("\\n", "\r\n");
  return result;
}

void Show(HWND dialog, const char* key, UINT icon) {
  ClientMessageBox(dialog, Translated(key), Translated("#0157"), MB_OK | icon);
}

void HoldOk(HWND dialog, unsigned waitMs) {
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  SetTimer(dialog, kRetryTimer, ClientIntervalMs(waitMs), nullptr);
}

void ReleaseOk(HWND dialog) {
  // A window timer repeats until it is killed, so it is stopped when OK is given back.
  KillTimer(dialog, kRetryTimer);
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
}

void LimitFields(HWND dialog, const int* ids, int count) {
  for (int i = 0; i < count; ++i) {
    HWND field = GetDlgItem(dialog, ids[i]);
    wchar_t className[16] = {};
    GetClassNameW(field, className, 16);
    // A combo box takes its limit through CB_LIMITTEXT, not through the edit control's message.
    const UINT message = lstrcmpiW(className, L"ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT;
    SendMessageW(field, message, kMaxFieldLength, 0);
  }
}

}  // namespace login_text
