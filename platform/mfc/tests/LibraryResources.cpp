// A library that carries resources of its own and registers them with the window layer, as
// Panelkit and tolvakit do.
#include <windows.h>

#include "mfc/app/ResourceChain.h"

extern "C" __declspec(dllexport) HINSTANCE TestLibraryModule();

static HINSTANCE g_module = nullptr;

HINSTANCE TestLibraryModule() { return g_module; }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  AfxTrackResourceModule(module, reason, reserved);
  return TRUE;
}
