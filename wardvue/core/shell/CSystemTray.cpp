/*
 * Keeps one notification-area icon through a single shell record that the calls share. Create
 * fills the record and adds the icon, SetIcon and RemoveIcon send the same record again with other
 * flags, and OnTrayNotification uses its owner window and id to handle mouse messages.
 */
#include "shell/CSystemTray.h"

#include <cwchar>
#include <string>

#include "mfc/core/TextEdge.h"

CSystemTray::~CSystemTray() {
  record_.hIcon = nullptr;
  RemoveIcon();
}

int CSystemTray::Create(HWND owner, UINT iconId, UINT callbackMessage, HICON icon, const char* tip) {
  record_ = NOTIFYICONDATAW{};
  record_.cbSize = sizeof record_;
  record_.hWnd = owner;
  record_.uID = iconId;
  record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record_.uCallbackMessage = callbackMessage;
  record_.hIcon = icon_ = icon;
  std::wstring text = AfxWide(tip);
  const size_t maxLength = kMaxTipLength;
  size_t length = text.size() < maxLength ? text.size() : maxLength;
  if (length == maxLength && IS_HIGH_SURROGATE(text[length - 1])) --length;  // never half a character
  text.resize(length);
  // The record was zeroed above, so the tip stays terminated even at the full 63 characters.
  std::wcsncpy(record_.szTip, text.c_str(), kMaxTipLength);
  // The shell's answer decides whether RemoveIcon later has anything to delete.
  added_ = Shell_NotifyIconW(NIM_ADD, &record_) != FALSE;
  return 1;
}

void CSystemTray::SetIcon(HICON icon) {
  record_.hIcon = icon_ = icon;
  // With this flag alone the shell leaves the tip and the callback message as they are.
  record_.uFlags = NIF_ICON;
  Shell_NotifyIconW(NIM_MODIFY, &record_);
}

void CSystemTray::RemoveIcon() {
  if (!added_) return;
  record_.uFlags = 0;
  Shell_NotifyIconW(NIM_DELETE, &record_);
  added_ = false;
}

LRESULT CSystemTray::OnTrayNotification(WPARAM id, LPARAM message) {
  if (id != record_.uID) return 1;
  const HWND owner = record_.hWnd;
  if (LOWORD(message) == WM_RBUTTONUP) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(record_.uID));
    if (!menu) return 1;
    if (HMENU popup = GetSubMenu(menu, 0)) {
      POINT cursor = {};
      GetCursorPos(&cursor);
      // Without the owner in the foreground, the menu would stay open when the user clicks
      // elsewhere. The WM_NULL posted afterwards belongs to the same well-known shell workaround.
      SetForegroundWindow(owner);
      TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
      PostMessageW(owner, WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
    return 0;
  }
  if (LOWORD(message) == WM_LBUTTONDBLCLK) {
    ShowWindow(owner, SW_SHOW);
    if (IsIconic(owner)) {
      ShowWindow(owner, SW_SHOWMINIMIZED);
      ShowWindow(owner, SW_RESTORE);
      SetForegroundWindow(owner);
    }
  }
  return 0;
}
