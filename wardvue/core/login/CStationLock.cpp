#include "login/CStationLock.h"

#include <vector>

#include "app/ClientClock.h"
#include "login/CLoginDlg.h"
#include "settings/IniSettings.h"

namespace {

struct DisabledWindows {
  HWND keep;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM param) {
  auto* disabled = reinterpret_cast<DisabledWindows*>(param);
  if (window != disabled->keep && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

bool CStationLock::TakeDue(DWORD nowTick) {
  if (!g_enableAuthen || m_pending) return false;
  // Unsigned difference: right across the tick count's wrap.
  if (static_cast<DWORD>(nowTick - m_lastLoginTick) < ClientMinutesMs(static_cast<unsigned>(g_lockMinutes))) {
    return false;
  }
  m_pending = true;
  return true;
}

void CStationLock::Run(CWnd* frame) {
  m_pending = true;
  // The frame itself is disabled by the modal run; the others would stay usable beside it.
  DisabledWindows disabled{frame ? frame->GetSafeHwnd() : nullptr, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));

  CLoginDlg lock(frame);
  lock.m_mode = CLoginDlg::kLockMode;
  // Only the password ends the lock; a dialog that cannot even be made leaves it locked.
  while (lock.m_state != CLoginDlg::kLoggedIn) {
    if (lock.DoModal() == -1) return;
  }

  for (HWND window : disabled.windows) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  m_lastLoginTick = GetTickCount();
  m_pending = false;
}
