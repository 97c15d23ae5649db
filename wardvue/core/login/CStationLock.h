#pragma once
// The screen lock: it falls due [AutoAuthen] LockTime minutes after the last login (checked by
// the frame on input and on a one-second timer), and while it runs the lock dialog is the only
// window of the program that can be used.
#include <windows.h>

class CWnd;

class CStationLock {
 public:
  // The tick of the last successful login (start-up sets it too).
  DWORD m_lastLoginTick = GetTickCount();

  // True once when the lock falls due (switched on, not already pending, the minutes passed);
  // the lock is then pending until Run ends, so any amount of input gives one dialog.
  bool TakeDue(DWORD nowTick);
  bool IsLocked() const { return m_pending; }

  // Shows the lock dialog owned by frame until the password is given. Every other enabled
  // top-level window of this thread (also dialogs without a parent) is disabled meanwhile and
  // enabled again afterwards; the minutes start again from then.
  void Run(CWnd* frame);

 private:
  bool m_pending = false;
};
