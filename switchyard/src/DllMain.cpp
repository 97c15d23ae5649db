#include <windows.h>

#include "ModuleTable.h"

// The loader records are freed when the library is unloaded; at process exit (reserved
// argument set) nothing is torn down.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) CModuleTable::Destroy();
  return TRUE;
}
