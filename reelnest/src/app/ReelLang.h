#pragma once
// Reelnest's texts: "LangReel.ini" in the program folder (UTF-16 LE with a byte-order mark),
// section "lang", keys "#0000" upward. A text keeps at most 29 characters.
#include "mfc/MfcWindows.h"

class CReelLang {
 public:
  // The program folder is the folder of the program's own file.
  CReelLang();

  // The folder the file is read from, ending in "\" (a test hands in its own).
  void SetProgramFolder(const char* folder);
  const CString& GetProgramFolder() const { return m_programFolder; }

  // The text of a key; "" when the file or the key is missing.
  CString GetText(const char* key) const;
  // With withCaption, the caption becomes the text of "#0000" followed by "V1.0" (when there is
  // one); each direct child whose text holds "#" within its first 7 characters takes that
  // key's text, when there is one.
  void TranslateWindow(CWnd* window, BOOL withCaption) const;

  static constexpr int kMostCharacters = 29;

 private:
  CString m_programFolder;
};
