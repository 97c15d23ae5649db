/*
 * Keeps the records that tie Windows handles to C++ objects. Two process-wide maps for windows and
 * menus share one reader-writer lock, while hook state and temporary objects are kept per thread.
 * A window is tied to its object during creation: AfxHookWindowCreate leaves the object in
 * windowInit, the CBT hook claims it for the new handle, and AfxUnhookWindowCreate reports whether
 * that happened. The hook and unhook calls must be paired on the same thread.
 */
#include "mfc/core/AfxState.h"

#include <commctrl.h>

#include <mutex>
#include <shared_mutex>

#include "mfc/gdi/CDC.h"
#include "mfc/gdi/CGdiObject.h"
#include "mfc/gdi/CImageList.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/window/CWnd.h"

namespace {

// The maps hold plain pointers and own nothing, so an object must be unmapped before it goes away.
struct HandleMaps {
  std::shared_mutex lock;
  std::unordered_map<HWND, CWnd*> windows;
  std::unordered_map<HMENU, CMenu*> menus;
};

// Built on first use, so callers running during static initialization find the maps ready.
HandleMaps& Maps() {
  static HandleMaps maps;
  return maps;
}

thread_local std::unique_ptr<AfxThreadState> t_state;

// Input method windows can be created in the middle of another window's creation. The hook passes
// over them so they do not take the waiting object.
const wchar_t* const kSkippedClasses[] = {L"IME", L"MSCTFIME UI"};

LRESULT CALLBACK CreateHook(int code, WPARAM wParam, LPARAM lParam) {
  AfxThreadState& state = AfxGetThreadState();
  if (code == HCBT_CREATEWND && state.windowInit) {
    HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    bool skipped = false;
    for (const wchar_t* name : kSkippedClasses) skipped = skipped || lstrcmpiW(className, name) == 0;
    if (!skipped) {
      CWnd* object = state.windowInit;
      // Cleared before attaching, so a window created during the attach cannot claim the same
      // object. The empty slot is also the sign of success read by AfxUnhookWindowCreate.
      state.windowInit = nullptr;
      AfxAttachCreatedWindow(object, window);
    }
  }
  return CallNextHookEx(state.createHook, code, wParam, lParam);
}

}  // namespace

AfxThreadState::AfxThreadState() = default;

AfxThreadState::~AfxThreadState() {
  if (createHook) UnhookWindowsHookEx(createHook);
}

void AfxThreadState::DeleteTempObjects() {
  tempWindows.Clear();
  tempDCs.Clear();
  tempGdiObjects.Clear();
  tempMenus.Clear();
  tempImageLists.Clear();
}

AfxThreadState& AfxGetThreadState() {
  if (!t_state) t_state = std::make_unique<AfxThreadState>();
  return *t_state;
}

void AfxMapWindow(HWND window, CWnd* object) {
  std::unique_lock<std::shared_mutex> hold(Maps().lock);
  Maps().windows[window] = object;
}

void AfxUnmapWindow(HWND window) {
  std::unique_lock<std::shared_mutex> hold(Maps().lock);
  Maps().windows.erase(window);
}

CWnd* AfxLookupWindow(HWND window) {
  if (!window) return nullptr;
  std::shared_lock<std::shared_mutex> hold(Maps().lock);
  auto it = Maps().windows.find(window);
  // The lock guards the map, not the object, and is released on return; the object's lifetime is
  // up to the caller.
  return it == Maps().windows.end() ? nullptr : it->second;
}

std::vector<HWND> AfxThreadWindowsHandling(UINT message) {
  const DWORD thread = GetCurrentThreadId();
  std::vector<HWND> found;
  std::shared_lock<std::shared_mutex> hold(Maps().lock);
  for (const auto& entry : Maps().windows) {
    // Only this thread's objects are looked into: another thread may be tearing one of its own down.
    if (GetWindowThreadProcessId(entry.first, nullptr) != thread) continue;
    // Runs under the shared lock, so the lookup must not map or unmap windows or menus. Handles
    // are returned, in no set order.
    if (entry.second && entry.second->FindMessageEntry(message, 0, 0)) found.push_back(entry.first);
  }
  return found;
}

void AfxMapMenu(HMENU menu, CMenu* object) {
  std::unique_lock<std::shared_mutex> hold(Maps().lock);
  Maps().menus[menu] = object;
}

void AfxUnmapMenu(HMENU menu) {
  std::unique_lock<std::shared_mutex> hold(Maps().lock);
  Maps().menus.erase(menu);
}

CMenu* AfxLookupMenu(HMENU menu) {
  if (!menu) return nullptr;
  std::shared_lock<std::shared_mutex> hold(Maps().lock);
  auto it = Maps().menus.find(menu);
  return it == Maps().menus.end() ? nullptr : it->second;
}

CMenu* AfxFindMenuHolding(UINT itemId) {
  std::shared_lock<std::shared_mutex> hold(Maps().lock);
  for (const auto& entry : Maps().menus) {
    // An invalid menu gives -1, so the inner loop does not run for it.
    const int count = GetMenuItemCount(entry.first);
    for (int position = 0; position < count; ++position) {
      // Only direct items are compared. An item in a submenu is found only if that submenu is
      // mapped too.
      if (GetMenuItemID(entry.first, position) == itemId) return entry.second;
    }
  }
  return nullptr;
}

void AfxHookWindowCreate(CWnd* object) {
  AfxThreadState& state = AfxGetThreadState();
  if (!state.createHook) {
    state.createHook = SetWindowsHookExW(WH_CBT, &CreateHook, nullptr, GetCurrentThreadId());
  }
  // Counts nested creations. If a parent creates a child while being created, depth goes 1, 2,
  // then back to 1 when the child finishes, and the hook stays until the parent brings it to 0.
  ++state.createDepth;
  state.windowInit = object;
}

BOOL AfxUnhookWindowCreate() {
  AfxThreadState& state = AfxGetThreadState();
  // Still set means the hook never claimed the object, as when creation fails early; the result is
  // then FALSE.
  const BOOL seen = state.windowInit == nullptr;
  state.windowInit = nullptr;
  if (--state.createDepth <= 0) {
    state.createDepth = 0;
    if (state.createHook) UnhookWindowsHookEx(state.createHook);
    state.createHook = nullptr;
  }
  return seen;
}

void AfxInitCommonControlsOnce() {
  static std::once_flag once;
  // Concurrent first callers wait here until the one registration has finished.
  std::call_once(once, [] {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES |
                                      ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                      ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
  });
}
