/*
 * Takes the first non-empty, non-flag argument as the file to open.
 */
#include "mfc/app/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (flag || !param || !*param || !m_strFileName.IsEmpty()) return;
  m_strFileName = param;
  m_nShellCommand = FileOpen;
}
