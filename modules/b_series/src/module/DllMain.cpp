#include <windows.h>

// Nothing is set up or torn down here: the library's state is made on first use, and the
// library is pinned once its keepalive thread runs, so it is only ever unloaded at process
// exit, when no thread may be waited for.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
