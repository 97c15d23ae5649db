#pragma once
// The layer's own state, inside WvMfc.dll only: the process-wide map from window handles to
// their objects, and each thread's state (current message, the window being created,
// temporary wrapper objects). Not part of the public interface.
#include <windows.h>

#include <memory>
#include <unordered_map>
#include <vector>

class CDC;
class CGdiObject;
class CImageList;
class CMenu;
class CWinThread;
class CWnd;

// Wrappers made by FromHandle for handles no permanent object owns. They are detached from
// their handle (never destroying it) and deleted at the thread's idle time or exit.
template <class T>
class AfxTempMap {
 public:
  ~AfxTempMap() { Clear(); }
  T* Find(const void* handle) const {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }
  T* Put(const void* handle, T* object) {
    auto& slot = objects_[handle];
    if (slot) slot->Detach();
    slot.reset(object);
    return object;
  }
  void Remove(const void* handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end()) return;
    it->second->Detach();
    objects_.erase(it);
  }
  void Clear() {
    for (auto& entry : objects_) entry.second->Detach();
    objects_.clear();
  }

 private:
  std::unordered_map<const void*, std::unique_ptr<T>> objects_;
};

struct AfxThreadState {
  AfxThreadState();
  ~AfxThreadState();

  MSG lastMessage{};          // the message being handled (for Default)
  CWnd* windowInit = nullptr; // the object the next created window belongs to
  HHOOK createHook = nullptr;
  int createDepth = 0;
  CWinThread* thread = nullptr;
  AfxTempMap<CWnd> tempWindows;
  AfxTempMap<CDC> tempDCs;
  AfxTempMap<CGdiObject> tempGdiObjects;
  AfxTempMap<CMenu> tempMenus;
  AfxTempMap<CImageList> tempImageLists;

  void DeleteTempObjects();
};

AfxThreadState& AfxGetThreadState();

// The permanent objects, shared by every thread of the process.
void AfxMapWindow(HWND window, CWnd* object);
void AfxUnmapWindow(HWND window);
CWnd* AfxLookupWindow(HWND window);
// The permanent windows of the calling thread whose class handles `message` in its message map.
std::vector<HWND> AfxThreadWindowsHandling(UINT message);
void AfxMapMenu(HMENU menu, CMenu* object);
void AfxUnmapMenu(HMENU menu);
CMenu* AfxLookupMenu(HMENU menu);
// The permanent menu that holds the item id as one of its own items, or null.
CMenu* AfxFindMenuHolding(UINT itemId);

// Makes window `object`'s and routes its messages through the layer (CWnd.cpp).
void AfxAttachCreatedWindow(CWnd* object, HWND window);

// Creation hook: the next window created on this thread becomes `object`'s, subclassed to the
// layer's procedure before its first message.
void AfxHookWindowCreate(CWnd* object);
// FALSE when the hook never saw the window (creation failed before it began).
BOOL AfxUnhookWindowCreate();

// Common controls are registered once per process, before the first window is made.
void AfxInitCommonControlsOnce();
