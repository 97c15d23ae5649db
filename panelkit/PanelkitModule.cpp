// Panelkit.dll registers its resources with the window layer, so a search for the tip dialog
// or the background bitmaps finds them after the program's own.
#include "panelkit/PanelkitModule.h"

#include "mfc/app/ResourceChain.h"

namespace {
HINSTANCE g_module = nullptr;
}  // namespace

HINSTANCE PanelkitModule() { return g_module; }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  AfxTrackResourceModule(module, reason, reserved);
  return TRUE;
}
