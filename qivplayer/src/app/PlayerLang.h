#pragma once
// The record player's texts: language files "QivPlayer_cn.ini" and "QivPlayer_en.ini" in the
// program folder (UTF-16 LE with a byte-order mark, read and written in place through the wide
// profile calls). Section "config" holds the texts "#0000" upward; other sections hold settings
// (the record list's folder under "PlayPath").
#include "mfc/MfcCore.h"

class CPlayerLang {
 public:
  enum Language { kChinese = 0, kEnglish = 1 };

  // The program folder is the folder of the program's own file.
  CPlayerLang();

  // Stores the language; fills the program folder when it is still empty.
  void SetLanguage(int language);
  int GetLanguage() const { return m_language; }
  // The folder the language files are read from, ending in "\" (a test hands in its own).
  void SetProgramFolder(const char* folder);
  const CString& GetProgramFolder() const { return m_programFolder; }
  // Full path of the current language's file.
  CString LanguageFilePath() const;

  // The text of a key of section "config"; "" when the file or the key is missing.
  CString GetText(const char* key) const;
  // A value of any section of the current language's file; "" when missing.
  CString ReadValue(const char* section, const char* key) const;
  // Writes a value; a missing file is made first, with its byte-order mark, so that it stays
  // UTF-16 and keeps texts of any language.
  BOOL WriteValue(const char* section, const char* key, const char* value) const;

 private:
  CString m_programFolder;
  int m_language = kChinese;
};

extern CPlayerLang g_playerLang;
