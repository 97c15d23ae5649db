#include <windows.h>

// Nothing is set up or torn down here: sessions, the SDK's start and the search live until the
// process ends, when no thread may be waited for.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
