#include "views/StartProgram.h"

#include <windows.h>

#include <string>

#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/ClientMessageBox.h"
#include "mfc/core/TextEdge.h"
#include "settings/SystemSettings.h"

void StartProgram(const char* fileName, bool skipWhenOpen) {
  const CString file(fileName);
  const int dot = file.Find('.');
  const CString title = dot >= 0 ? file.Left(dot) : file;
  if (skipWhenOpen && FindWindowW(nullptr, AfxWide(title).c_str())) return;

  const CString path = g_appDir + file;
  // The record folder: the storage folder with one separator (or the program folder), "Record\".
  const CString commandLine = CString("\"") + path + "\" " + RecordFolder(g_settings.file_path) + "\\";
  std::wstring command = AfxWide(commandLine);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(AfxWide(path).c_str(), &command[0], nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                     nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    const char* text = g_language.GetText("#0318");
    const char* caption = g_language.GetText("#0157");
    ClientMessageBox(nullptr, text ? text : "#0318", caption ? caption : "", MB_OK | MB_ICONINFORMATION);
  }
}
