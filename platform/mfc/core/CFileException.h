#pragma once
// Thrown by CFile and CArchive when a read, write, seek or flush fails.
class CFileException {
 public:
  enum Cause { none, genericException, fileNotFound, accessDenied, diskFull, endOfFile };

  CFileException(int cause = genericException, long osError = 0)
      : m_cause(cause), m_lOsError(osError) {}

  // The cause that a Win32 error code stands for.
  static int OsErrorToCause(long osError);

  int m_cause;
  long m_lOsError;
};
