/*
 * Builds the record player's quoted command line and launches the program from the program folder.
 * StartProgram first looks for an open window with the player's title, then creates the process,
 * and shows a message if that fails.
 */
#include "views/StartProgram.h"

#include <string>

#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/ClientMessageBox.h"
#include "devices/storage/StorageSpace.h"
#include "mfc/core/TextEdge.h"

CString RecordPlayerFolder() { return RecordFolder(StorageFolder()) + "\\"; }

CString RecordPlayerCommandLine(const CString& program, const CString& recordFolder) {
  CString folder = recordFolder;
  // The empty test comes first because the last-character index would be -1.
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') folder += '\\';
  return CString("\"") + program + "\" \"" + folder + "\"";
}

bool StartProgram(const char* fileName, bool skipWhenOpen, HWND owner) {
  const CString file(fileName);
  // "QivPlayer.exe" gives the title "QivPlayer"; a name without a dot is used whole.
  const int dot = file.Find('.');
  const CString title = dot >= 0 ? file.Left(dot) : file;
  if (skipWhenOpen && FindWindowW(nullptr, AfxWide(title).c_str())) return false;

  const CString path = g_appDir + file;
  // CreateProcessW may write into its command line, so it needs this modifiable buffer.
  std::wstring command = AfxWide(RecordPlayerCommandLine(path, RecordPlayerFolder()));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(AfxWide(path).c_str(), &command[0], nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                     nullptr, &startup, &process)) {
    // Closing these handles does not end the player; keeping them open would leak two per start.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
  // Whatever kept the player from starting (missing, damaged, held by another program), the
  // operator hears of it rather than clicking on with nothing happening.
  const char* text = g_language.GetText("#0318");
  const char* caption = g_language.GetText("#0157");
  ClientMessageBox(owner, text ? text : "#0318", caption ? caption : "", MB_OK | MB_ICONINFORMATION);
  return false;
}
