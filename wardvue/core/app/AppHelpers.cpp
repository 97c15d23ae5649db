/*
 * Gives start-up its folder, Winsock, message and registry helpers. The program folder comes from
 * the executable's path, not the current directory, and feeds both g_baseFolder and, through
 * g_appDir, the default record folder. Message boxes go from a string-table id to a language key
 * and on to g_language, so the table must be loaded before they are used.
 */
#include "app/AppHelpers.h"

#include <winsock2.h>

#include <string>

#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "mfc/core/TextEdge.h"
#include "settings/SystemSettings.h"

void GetAppDirectory(CString& folder) {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length equal to the buffer size means the path was cut off. That case and a failed call give
  // an empty folder, since ReverseFind then returns -1 and Left takes 0 characters.
  const CString full = length && length < MAX_PATH ? AfxUtf8(path, static_cast<int>(length)) : CString();
  folder = full.Left(full.ReverseFind('\\') + 1);
}

void InitDataDirectory() {
  CString folder;
  GetAppDirectory(folder);
  g_baseFolder = folder.Left(folder.GetLength() - 1);
}

BOOL InitWinsock() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return FALSE;
  // WSAStartup can succeed with a lower version than asked for; that success still has to be
  // balanced by WSACleanup.
  if (data.wVersion != MAKEWORD(2, 2)) {
    WSACleanup();
    return FALSE;
  }
  return TRUE;
}

BOOL CreateFolderPath(const char* path) {
  if (!path || !*path) return FALSE;
  std::string text(path);
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  size_t end = text.find('\\');
  // For "D:/Video/Cam1" built starts as "D:\", then grows to "D:\Video" and "D:\Video\Cam1", each
  // level tested before the next.
  std::string built = text.substr(0, end) + "\\";
  if (GetFileAttributesA(built.c_str()) == INVALID_FILE_ATTRIBUTES) return FALSE;
  while (end != std::string::npos) {
    const size_t start = end + 1;
    end = text.find('\\', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Doubled or trailing separators give empty parts; end has already moved on, so skipping them
    // cannot loop forever.
    if (part.empty()) continue;
    built += part;
    const DWORD attributes = GetFileAttributesA(built.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // The folder may appear between the test and this call, so finding it already there counts
      // as success.
      if (!CreateDirectoryA(built.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return FALSE;
    }
    built += "\\";
  }
  return TRUE;
}

CString LoadTranslatedString(UINT id) {
  const wchar_t* text = nullptr;
  // With a buffer size of 0, LoadStringW returns a pointer into the resource itself. That text
  // need not end in a zero, so the returned length must go with it.
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0 || !text) return CString();
  return CString(g_language.GetText(AfxUtf8(text, length)));
}

int TranslatedMessageBox(HWND owner, UINT textId, UINT captionId, UINT style, const char* suffix) {
  if (!owner) return 0;
  CString text = LoadTranslatedString(textId);
  if (suffix) text += suffix;
  return ClientMessageBox(owner, text, LoadTranslatedString(captionId), style);
}

// Handlers run inside this call, so state the caller relies on may have changed when it returns.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

CString RecordFolder(const char* storageFolder) {
  CString folder(storageFolder);
  if (folder.IsEmpty()) return g_appDir + "Record";
  // Strips every trailing separator of either kind: "D:\Video\/" becomes "D:\Video" and then
  // "D:\Video\Record".
  while (!folder.IsEmpty() && (folder[folder.GetLength() - 1] == '\\' || folder[folder.GetLength() - 1] == '/')) {
    folder = folder.Left(folder.GetLength() - 1);
  }
  return folder + "\\Record";
}

void DisableXvidStatusDisplay() {
  HKEY codec = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\GNU\\XviD", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &codec) ==
      ERROR_SUCCESS) {
    DWORD type = 0, value = 0, size = sizeof value;
    // Writes only when the value exists, fits four bytes and is not 0, and keeps its registry
    // type. An existing key without the value is left alone.
    if (RegQueryValueExA(codec, "display_status", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        value != 0) {
      value = 0;
      RegSetValueExA(codec, "display_status", 0, type, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(codec);
    return;
  }
  // Reached when the codec's key could not be opened: the two levels are created in turn, so the
  // setting is in place before the codec first looks for it.
  HKEY gnu = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\GNU", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_CREATE_SUB_KEY,
                      nullptr, &gnu, nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (RegCreateKeyExA(gnu, "XviD", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &codec, nullptr) ==
      ERROR_SUCCESS) {
    const DWORD zero = 0;
    RegSetValueExA(codec, "display_status", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    RegCloseKey(codec);
  }
  RegCloseKey(gnu);
}
