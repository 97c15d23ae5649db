#pragma once
// The record player's application: starts COM and the device SDK, builds the single-document
// template (document, main frame, wall view), picks the language and opens the empty document.
#include "mfc/MfcWindows.h"

class CQivPlayerApp : public CWinApp {
 public:
  CQivPlayerApp();

  BOOL InitInstance() override;
  int ExitInstance() override;

  // Language 0 (Chinese) when "QivPlayer_cn.ini" opens in the current folder, else 1 (English)
  // when "QivPlayer_en.ini" does, else 0.
  static void ChooseLanguage();

  // Serialises the start of the panes' open threads.
  CRITICAL_SECTION m_openLock;

 protected:
  void OnAppAbout();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_comStarted = false;
  bool m_lockMade = false;
};
