#pragma once
// The About box: the program's name and version 1.0.
#include "mfc/MfcWindows.h"

class CAboutDialog : public CDialog {
 public:
  CAboutDialog();
};
