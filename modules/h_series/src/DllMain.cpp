#include <windows.h>

// Nothing is set up or torn down here: module objects, VXSDK's use count and Scoutkit live until
// the process ends, when no thread may be waited for.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
