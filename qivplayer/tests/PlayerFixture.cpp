/*
 * Runs the whole player inside the test process, once around each test. SetUp copies the language
 * files into a program folder of the test's own, enters its current folder and only then starts
 * the application; TearDown closes the window and the application before it goes back. The current
 * folder belongs to the process, so the old one has to be restored for later tests.
 */
#include "PlayerFixture.h"

#include <windows.h>

#include "app/PlayerLang.h"
#include "support/WindowDriver.h"

namespace qiv_test {

std::string BuildFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // The + 1 keeps the final backslash, so a file name can be appended directly.
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

void WriteLanguageFile(const std::string& path, const std::wstring& lines) {
  const std::wstring text = L"\xFEFF[config]\r\n" + lines;
  testing_support::WriteFileBytes(
      path, std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

std::string Journalled(const std::string& path) {
  std::string text;
  for (char c : path) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return text;
}

CurrentFolder::CurrentFolder(const std::string& folder) {
  wchar_t saved[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, saved);
  saved_ = saved;
  SetCurrentDirectoryA(folder.c_str());
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryW(saved_.c_str()); }

void QivPlayer::SetUp() {
  for (const char* name : {"QivPlayer_cn.ini", "QivPlayer_en.ini"}) {
    ASSERT_TRUE(CopyFileA((BuildFolder() + name).c_str(), programFolder.File(name).c_str(), FALSE))
        << name;
  }
  g_playerLang.SetProgramFolder(programFolder.Path().c_str());
  inCurrentFolder = std::make_unique<CurrentFolder>(currentFolder.Path());
  ASSERT_TRUE(app.InitInstance());
  frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
}

void QivPlayer::TearDown() {
  if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
  app.ExitInstance();
  testing_support::DropQuitMessage();
  // Windows does not remove a folder that is a process's current one, so it is left before the
  // temporary folders are destroyed.
  inCurrentFolder.reset();
}

}  // namespace qiv_test
