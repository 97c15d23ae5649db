#pragma once
// Window helpers of the SDK's viewer classes that need the window layer: a window's placement
// kept in the application's profile, and the command-state refresh of a popup menu for windows
// that are not frames.
#include "mfc/MfcWindows.h"

namespace tolvakit {

// save: writes the window's placement as a 44-byte binary value named key in the profile
// section "Settings". Restore: applies a stored value of exactly 44 bytes (hidden when show is
// 0); any other value leaves the window as it is. FALSE when nothing was written or applied.
BOOL KeepWindowPlacement(CWnd* window, const char* key, BOOL save, BOOL show);

// Offers every item of popup (separators skipped; a submenu item by its submenu's first
// command) to target's update handlers, as a frame does when a menu opens; handlers may remove
// items, and the walk goes on after them.
void UpdatePopupMenu(CWnd* target, CMenu* popup);

}  // namespace tolvakit
