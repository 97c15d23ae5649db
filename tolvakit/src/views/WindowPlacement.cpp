/*
 * Saves a window's placement in the application's profile and restores it as raw bytes, and hands
 * popup menus to MFC's command update.
 */
#include "WindowPlacement.h"

#include <cstring>
#include <memory>

namespace tolvakit {

// The structure is stored as it lies in memory, so another size would make existing values fail
// the length check on restore.
static_assert(sizeof(WINDOWPLACEMENT) == 44, "the stored placement is 44 bytes on every target");

BOOL KeepWindowPlacement(CWnd* window, const char* key, BOOL save, BOOL show) {
  CWinApp* app = AfxGetApp();
  if (!app || !window || !window->GetSafeHwnd() || !key) return FALSE;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (save) {
    if (!window->GetWindowPlacement(&placement)) return FALSE;
    return app->WriteProfileBinary("Settings", key, reinterpret_cast<const BYTE*>(&placement), sizeof placement);
  }
  BYTE* data = nullptr;
  UINT bytes = 0;
  if (!app->GetProfileBinary("Settings", key, &data, &bytes)) return FALSE;
  // The profile call allocates the buffer with new[]; owning it before the size check frees it on
  // every return.
  std::unique_ptr<BYTE[]> owned(data);
  if (bytes != sizeof placement) return FALSE;
  std::memcpy(&placement, data, sizeof placement);
  // The copy has overwritten length with the stored bytes, and Windows checks this field.
  placement.length = sizeof placement;
  if (!show) placement.showCmd = SW_HIDE;
  return window->SetWindowPlacement(&placement);
}

void UpdatePopupMenu(CWnd* target, CMenu* popup) {
  // Not a frame: no greying of items without a handler, only what the handlers decide.
  AfxUpdateMenuCommands(target, popup, FALSE);
}

}  // namespace tolvakit
