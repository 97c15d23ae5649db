/*
 * Reads and writes texts and settings in the ini file of the chosen language. The path is worked
 * out afresh for each access, so a new folder or language counts from the next call. Strings are
 * converted to UTF-16 for the wide profile calls and back to UTF-8.
 */
#include "app/PlayerLang.h"

#include <string>

#include "mfc/core/TextEdge.h"
#include "text/ProgramFolder.h"

CPlayerLang g_playerLang;

CPlayerLang::CPlayerLang() : m_programFolder(CString(wvtext::ProgramFolder().c_str())) {}

void CPlayerLang::SetLanguage(int language) {
  m_language = language;
  if (m_programFolder.IsEmpty()) m_programFolder = CString(wvtext::ProgramFolder().c_str());
}

void CPlayerLang::SetProgramFolder(const char* folder) {
  m_programFolder = folder;
  if (!m_programFolder.IsEmpty() && m_programFolder.Right(1) != "\\") m_programFolder += "\\";
}

CString CPlayerLang::LanguageFilePath() const {
  // Any language value other than kEnglish leads to the Chinese file.
  return m_programFolder + (m_language == kEnglish ? "QivPlayer_en.ini" : "QivPlayer_cn.ini");
}

CString CPlayerLang::GetText(const char* key) const { return ReadValue("config", key); }

CString CPlayerLang::ReadValue(const char* section, const char* key) const {
  // Settings hold paths (the record folder with "\Record\" added) that can be longer than any
  // text: a value is read whole, never cut where a buffer ends.
  constexpr size_t kLongestLine = 32767;
  const std::wstring wideSection = AfxWide(section);
  const std::wstring wideKey = AfxWide(key);
  const std::wstring path = AfxWide(LanguageFilePath());
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length = ::GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), L"", &value[0],
                                                    static_cast<DWORD>(value.size()), path.c_str());
    // A cut value reports the buffer size less one: with 256 characters, a length of 254 is
    // accepted, while 255 doubles the buffer. The second test ends the loop at 32768 characters,
    // whatever came back.
    if (length + 1 < value.size() || value.size() > kLongestLine) {
      value.resize(length);
      break;
    }
    value.resize(value.size() * 2);
  }
  return AfxUtf8(value.c_str());
}

BOOL CPlayerLang::WriteValue(const char* section, const char* key, const char* value) const {
  const std::wstring path = AfxWide(LanguageFilePath());
  // CREATE_NEW fails when the file exists, so its contents are left alone. The handle shares
  // nothing and must be closed before the profile call opens the file.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    static const unsigned char kByteOrderMark[] = {0xFF, 0xFE};
    DWORD written = 0;
    ::WriteFile(file, kByteOrderMark, sizeof(kByteOrderMark), &written, nullptr);
    ::CloseHandle(file);
  }
  return ::WritePrivateProfileStringW(AfxWide(section).c_str(), AfxWide(key).c_str(),
                                      AfxWide(value).c_str(), path.c_str());
}
