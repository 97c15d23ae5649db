#pragma once
// The frame's 60-pixel bottom bar: start and stop all devices, system settings, the record
// player, About, full screen and the wall's window counts 4, 6, 9, 16, 36 and 64 (the count is
// kept for the next start).
#include <windows.h>

#include "panelkit/skin/CNewView.h"

class CMainFrame;

class CMyPlayCtrolView : public CNewView {
  DECLARE_DYNCREATE(CMyPlayCtrolView)

 public:
  enum ButtonId : UINT {
    kSystemSettings = 0,
    kHistory = 1,
    kAbout = 3,
    kStartAll = 4,
    kStopAll = 5,
    kWindows4 = 6,   // ... kWindows4 + 5: 64 windows
    kFullScreen = 14,
  };

  CMyPlayCtrolView();

  void InitUI() override;
  void DoMsgId(UINT id) override;
  void OnDraw(CDC* dc) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CMainFrame* Frame();
  void RunSystemSettings();
};

// The system settings dialog (made without a parent); it gives IDOK when the edited settings
// were saved and became the client's. The program installs the settings dialog here; without
// one the button does nothing.
using SystemSettingsDialogRunner = INT_PTR (*)();
void SetSystemSettingsDialogRunner(SystemSettingsDialogRunner runner);

// Keeps the wall's window count n in the record "reserve1" (its low 8 bits; the other bits as
// they were), made when missing. FALSE when it could not be stored.
BOOL StoreWindowCount(int n);
