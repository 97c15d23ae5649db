#pragma once
// The main window's icon in the notification area: a double click brings the window back
// (the title bar's minimise hides it), a right click shows the menu whose resource id is the
// icon id, if there is one. It creates no window of its own: the owner's handler of the
// callback message calls OnTrayNotification.
#include <windows.h>
#include <shellapi.h>

class CSystemTray {
 public:
  enum : int { kMaxTipLength = 63 };

  CSystemTray() = default;
  ~CSystemTray();
  CSystemTray(const CSystemTray&) = delete;
  CSystemTray& operator=(const CSystemTray&) = delete;

  // Adds the icon with its tip (UTF-8, cut to 63 characters). 1.
  int Create(HWND owner, UINT iconId, UINT callbackMessage, HICON icon, const char* tip);
  void SetIcon(HICON icon);
  void RemoveIcon();
  // The owner's handler of the callback message passes its wParam (icon id) and lParam (mouse
  // message). 1 for another icon or a right click without a menu; else 0.
  LRESULT OnTrayNotification(WPARAM id, LPARAM message);
  void ClearAnimation() { animationStarted_ = false; }

  // The shell's record as it was last sent.
  const NOTIFYICONDATAW& Record() const { return record_; }

 private:
  NOTIFYICONDATAW record_ = {};
  bool added_ = false;
  HICON icon_ = nullptr;
  bool animationStarted_ = false;
};
