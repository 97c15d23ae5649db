// Stands in for the outside player Reelnest starts: leaves a marker file beside itself, holding
// its command line, and ends. The marker is written under another name and renamed into place,
// so a test that sees it never reads it half written.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  const std::wstring partial = folder + L"VXPlayer.starting";
  HANDLE marker = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker == INVALID_HANDLE_VALUE) return 1;
  const std::wstring line = GetCommandLineW();
  DWORD written = 0;
  const BOOL whole = WriteFile(marker, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(marker);
  if (!whole) return 1;
  return MoveFileExW(partial.c_str(), (folder + L"VXPlayer.started").c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
