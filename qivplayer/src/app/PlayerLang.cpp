#include "app/PlayerLang.h"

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
  return m_programFolder + (m_language == kEnglish ? "QivPlayer_en.ini" : "QivPlayer_cn.ini");
}

CString CPlayerLang::GetText(const char* key) const { return ReadValue("config", key); }

CString CPlayerLang::ReadValue(const char* section, const char* key) const {
  wchar_t value[256] = {};
  ::GetPrivateProfileStringW(AfxWide(section).c_str(), AfxWide(key).c_str(), L"", value, 256,
                             AfxWide(LanguageFilePath()).c_str());
  return AfxUtf8(value);
}

BOOL CPlayerLang::WriteValue(const char* section, const char* key, const char* value) const {
  const std::wstring path = AfxWide(LanguageFilePath());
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
