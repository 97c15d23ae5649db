#pragma once
#include "app/ReelLang.h"
#include "mfc/MfcWindows.h"

// Reelnest's application object: checks Winsock 2.2, runs the dialog modally and ends with it.
class CReelnestApp : public CWinApp {
 public:
  CReelnestApp();
  BOOL InitInstance() override;

  CReelLang m_lang;
};
