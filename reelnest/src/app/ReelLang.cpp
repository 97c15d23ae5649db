#include "app/ReelLang.h"

#include <windows.h>

#include <string>

#include "mfc/core/TextEdge.h"
#include "text/ProgramFolder.h"

CReelLang::CReelLang() : m_programFolder(wvtext::ProgramFolder().c_str()) {}

void CReelLang::SetProgramFolder(const char* folder) {
  m_programFolder = folder;
  if (!m_programFolder.IsEmpty() && m_programFolder.Right(1) != "\\") m_programFolder += "\\";
}

CString CReelLang::GetText(const char* key) const {
  // Read with the wide call, so a text of any language survives whatever the code page.
  wchar_t value[kMostCharacters + 1] = {};
  ::GetPrivateProfileStringW(L"lang", AfxWide(key).c_str(), L"", value, kMostCharacters + 1,
                             AfxWide(m_programFolder + "LangReel.ini").c_str());
  return AfxUtf8(value);
}

void CReelLang::TranslateWindow(CWnd* window, BOOL withCaption) const {
  if (!window || !window->GetSafeHwnd()) return;
  if (withCaption) {
    const CString caption = GetText("#0000");
    if (!caption.IsEmpty()) window->SetWindowText(caption + "V1.0");
  }
  for (HWND child = ::GetWindow(window->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Only the first 7 characters are looked at: "#0012" fits, a longer key does not.
    wchar_t text[8] = {};
    ::GetWindowTextW(child, text, 8);
    const CString key = AfxUtf8(text);
    if (key.Find('#') < 0) continue;
    const CString value = GetText(key);
    if (!value.IsEmpty()) ::SetWindowTextW(child, AfxWide(value).c_str());
  }
}
