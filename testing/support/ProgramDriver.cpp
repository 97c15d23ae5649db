/*
 * Runs a program as a child process and watches it from outside. Start fills process_, and the
 * waits, the window searches and End all work from its process handle or id; before a start they
 * find nothing and do nothing. The window searches share MatchWindow, which EnumWindows calls for
 * one top-level window after another. The free functions read and clear registry keys of the
 * current user and copy a program's files to another folder.
 */
#include "support/ProgramDriver.h"

#include <vector>

#include "support/WindowDriver.h"
#include "text/WideText.h"

namespace testing_support {

using wvtext::WideFromUtf8;

namespace {

struct WindowSearch {
  DWORD processId;
  std::wstring titlePart;
  const wchar_t* className;
  bool visibleOnly;
  HWND found;
};

// TRUE moves the enumeration on to the next window, FALSE ends it with the match in found.
// Process, visibility, class and title must all fit; an empty titlePart fits any title, so a
// search by class alone can pass an empty text.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  WindowSearch& search = *reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || (search.visibleOnly && !IsWindowVisible(window))) return TRUE;
  if (search.className) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, search.className) != 0) return TRUE;
  }
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  if (std::wstring(title).find(search.titlePart) == std::wstring::npos) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

ProgramProcess::~ProgramProcess() {
  if (!process_.hProcess) return;
  End();
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool ProgramProcess::Start(const std::string& folder, const std::string& program, const std::string& arguments) {
  // The quotes keep a path with spaces together as one argument. CreateProcessW may write into the
  // command line, so it gets the string's own buffer and not a constant one.
  std::wstring command = L"\"" + WideFromUtf8(folder + program) + L"\"";
  if (!arguments.empty()) command += L" " + WideFromUtf8(arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  return CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, WideFromUtf8(folder).c_str(), &startup,
                        &process_) != FALSE;
}

bool ProgramProcess::WaitForExit(DWORD timeoutMs) {
  return process_.hProcess && WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD ProgramProcess::ExitCode() const {
  // STILL_ACTIVE is also the answer before a start and while the program runs, so the code means
  // something only after WaitForExit returned true.
  DWORD code = STILL_ACTIVE;
  if (process_.hProcess) GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

bool ProgramProcess::Running() const {
  // Asks the handle and not the exit code, as a program may itself exit with the value of
  // STILL_ACTIVE.
  return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

void ProgramProcess::End() {
  if (!Running()) return;
  TerminateProcess(process_.hProcess, 1);
  // TerminateProcess returns before the process is gone; the wait lets its files and windows be
  // released first.
  WaitForSingleObject(process_.hProcess, 60000);
}

HWND ProgramProcess::WaitForWindow(const std::string& titlePart, DWORD timeoutMs, const wchar_t* className) const {
  WindowSearch search = {process_.dwProcessId, WideFromUtf8(titlePart), className, true, nullptr};
  WaitFor(
      [&] {
        // MatchWindow writes found only on a match, so each poll starts from null. A program that
        // has ended stops the wait early, as no window can come any more.
        search.found = nullptr;
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr || !Running();
      },
      timeoutMs);
  return search.found;
}

HWND ProgramProcess::AnyWindow() const {
  WindowSearch search = {process_.dwProcessId, L"", nullptr, false, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ReadUserRegistryText(const std::string& key, const std::string& value) {
  wchar_t text[1024] = {};
  // The size is in bytes and leaves out the last character, which stays zero: 2046 of 2048. A
  // longer value fails the call and reads as empty, like a missing one.
  DWORD size = sizeof text - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, WideFromUtf8(key).c_str(), WideFromUtf8(value).c_str(), RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return std::string();
  }
  // The length counts the closing zero: "abc" gives 4 and a string of 3, and an empty value gives
  // 1 and skips the second call.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(length > 0 ? length - 1 : 0, '\0');
  if (length > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], length, nullptr, nullptr);
  return utf8;
}

void DeleteUserRegistryKey(const std::string& key) { RegDeleteTreeW(HKEY_CURRENT_USER, WideFromUtf8(key).c_str()); }

std::string ThisProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path cut off at MAX_PATH becomes an empty text; find_last_of then gives npos, npos + 1 is 0,
  // and the result is empty too.
  std::string text(path, length < MAX_PATH ? length : 0);
  return text.substr(0, text.find_last_of('\\') + 1);
}

bool CopyFolderFiles(const std::string& from, const std::string& to) {
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW(WideFromUtf8(from + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool copied = true;
  do {
    // In a do loop, continue still runs FindNextFileW, so a folder is passed over without ending
    // the search.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The copy stands left of &&, so one failure is remembered but the remaining files are still
    // copied.
    copied = CopyFileW((WideFromUtf8(from) + found.cFileName).c_str(), (WideFromUtf8(to) + found.cFileName).c_str(), FALSE) && copied;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return copied;
}

}  // namespace testing_support
