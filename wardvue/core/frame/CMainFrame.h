#pragma once
// The main window as start-up needs it, until the real frame with its views lands: a plain
// top-level window with the client's title, its notification-area icon (minimising hides the
// window; a double click on the icon brings it back) and the About box on its system menu.
// Closing it ends the program. The members start-up and the application's shortcuts use are
// those the real frame keeps.
#include <windows.h>

#include "mfc/window/CWnd.h"
#include "shell/CSystemTray.h"

class CMainFrame : public CWnd {
 public:
  enum : UINT { kAboutCommand = 0x0010 };  // system-menu item; below 0xF000 as the menu needs

  CMainFrame() = default;

  // Makes the hidden top-level window titled title.
  BOOL CreateFrame(const char* title);

  // Tick count of the last login; the automatic lock counts from it.
  DWORD m_lastLoginTick = 0;

  // The docked panel: none yet, so there is nothing to show or hide.
  void ToggleDockPanel() {}
  HWND DockPanelWindow() const { return nullptr; }
  // While the station is locked the application's shortcuts do nothing.
  BOOL IsLocked() const { return FALSE; }

 protected:
  int OnCreate(LPCREATESTRUCTA createStruct);
  void OnDestroy();
  void OnSysCommand(UINT id, LPARAM lParam);
  LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  CSystemTray tray_;
};
