#pragma once
// The main client's application object: the start-up in its fixed order (process set-up, crash
// filter, system initialisation, device API, main window), the application's two shortcuts and
// the shut-down. The program defines the one global instance; tests run start-up through the
// program itself.
#include <windows.h>

#include "mfc/app/CWinApp.h"

class CMainFrame;

class CWardappApp : public CWinApp {
 public:
  CWardappApp();

  BOOL InitInstance() override;
  // Part 2 of the start-up: profile, language, single instance, settings record, Winsock, INI
  // file, the optional login. FALSE ends the program.
  BOOL InitSystem();
  int ExitInstance() override;
  // Space toggles the frame's docked panel; F1 opens the help file of the program folder.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The main window, once start-up made it.
  CMainFrame* MainFrame() const;

 private:
  // The single-instance rule: TRUE when this process may go on.
  BOOL ClaimSingleInstance(const CString& title);
  // The document template makes the main frame with its views; shown maximised and titled.
  BOOL CreateMainWindow();
  void RecordFolderToProfile();
  void StartPanesWork();

  ULONG_PTR gdiplusToken_ = 0;
  HANDLE instanceMutex_ = nullptr;
  bool winsockStarted_ = false;
};
