#pragma once
// What a program's command line asks for: a new document (no file named), a file to open, or
// nothing. CWinApp::ParseCommandLine fills it; ProcessShellCommand carries it out.
#include <windows.h>

#include "mfc/core/CObject.h"
#include "mfc/core/CString.h"
#include "mfc/WvMfcApi.h"

class WVMFC_API CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FileNothing = -1 };

  CCommandLineInfo() = default;
  ~CCommandLineInfo() override = default;

  // Each argument (UTF-8); flag: it began with '-' or '/', which is removed.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  int m_nShellCommand = FileNew;
  CString m_strFileName;
};
