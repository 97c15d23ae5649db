// Holds Wine's desktop for a whole test run. The first window of a Wine prefix starts the
// desktop process and gives it ten seconds to come up; on a busy machine it can take longer, and
// then that program's windows fail ("the explorer process failed to start"). The desktop also
// goes once no program uses it, so with tests starting and ending all the time it would be
// started again and again. This program makes the desktop once, trying again until it is there,
// keeps a hidden window on it, and says so by creating the file named on its command line. It
// runs until it is ended.
#include <windows.h>

#include <cstdio>

namespace {

constexpr int kAttempts = 60;
constexpr DWORD kAttemptPauseMs = 2000;
const char kClassName[] = "WardvueDesktopHolder";

HWND MakeHiddenWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  return CreateWindowExA(0, kClassName, "desktop holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                         nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wine_desktop_holder <ready file>\n");
    return 2;
  }
  HWND window = nullptr;
  for (int attempt = 0; attempt < kAttempts && !window; ++attempt) {
    window = MakeHiddenWindow();
    if (!window) Sleep(kAttemptPauseMs);
  }
  if (!window) {
    std::fprintf(stderr, "wine_desktop_holder: no desktop after %d attempts\n", kAttempts);
    return 1;
  }
  HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
