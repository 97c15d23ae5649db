#include "app/PlayerLang.h"

#include <windows.h>

#include <string>

#include "mfc/core/TextEdge.h"

CPlayerLang g_playerLang;

namespace {

CString FolderOfProgram() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L"\\/");
  folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
  return AfxUtf8(folder.c_str());
}

}  // namespace

CPlayerLang::CPlayerLang() : m_programFolder(FolderOfProgram()) {}

void CPlayerLang::SetLanguage(int language) {
  m_language = language;
  if (m_programFolder.IsEmpty()) m_programFolder = FolderOfProgram();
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
