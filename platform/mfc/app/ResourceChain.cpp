/*
 * Keeps one process-wide list of modules that may hold resources and finds the module to load one
 * from. Libraries add and remove themselves, CResourceSwitch changes the current module for a
 * scope, and the find functions probe a snapshot of the search order. A single mutex guards the
 * shared state and is not held while modules are probed.
 */
#include "mfc/app/ResourceChain.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Chain {
  std::mutex lock;
  HINSTANCE current = nullptr;
  std::vector<HINSTANCE> libraries;
};

Chain& TheChain() {
  // Built on first use, so a library can register during its own loading without depending on the
  // order in which globals are initialised.
  static Chain chain;
  return chain;
}

bool Holds(HINSTANCE module, LPCWSTR name, LPCWSTR type) {
  return module && FindResourceW(module, name, type) != nullptr;
}

}  // namespace

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

HINSTANCE AfxGetResourceHandle() {
  Chain& chain = TheChain();
  std::lock_guard<std::mutex> hold(chain.lock);
  return chain.current ? chain.current : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE module) {
  Chain& chain = TheChain();
  std::lock_guard<std::mutex> hold(chain.lock);
  chain.current = module;
}

void AfxRegisterResourceModule(HINSTANCE module) {
  if (!module) return;
  Chain& chain = TheChain();
  std::lock_guard<std::mutex> hold(chain.lock);
  if (std::find(chain.libraries.begin(), chain.libraries.end(), module) == chain.libraries.end()) {
    chain.libraries.push_back(module);
  }
}

void AfxUnregisterResourceModule(HINSTANCE module) {
  Chain& chain = TheChain();
  std::lock_guard<std::mutex> hold(chain.lock);
  chain.libraries.erase(std::remove(chain.libraries.begin(), chain.libraries.end(), module),
                        chain.libraries.end());
  // Forgetting an unloading module here makes AfxGetResourceHandle fall back to the program
  // instead of returning a stale handle.
  if (chain.current == module) chain.current = nullptr;
}

void AfxTrackResourceModule(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    AfxRegisterResourceModule(module);
  } else if (reason == DLL_PROCESS_DETACH && !reserved) {
    // A non-null reserved at detach means the process is ending, when the list no longer matters.
    AfxUnregisterResourceModule(module);
  }
}

namespace {

// The modules in search order: the current one, the program, the registered libraries.
std::vector<HINSTANCE> SearchOrder() {
  // This must come before the lock: AfxGetResourceHandle takes the same mutex, which is not
  // recursive.
  std::vector<HINSTANCE> order{AfxGetResourceHandle(), AfxGetInstanceHandle()};
  Chain& chain = TheChain();
  std::lock_guard<std::mutex> hold(chain.lock);
  order.insert(order.end(), chain.libraries.begin(), chain.libraries.end());
  return order;
}

}  // namespace

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type) {
  const std::vector<HINSTANCE> order = SearchOrder();
  for (HINSTANCE module : order) {
    if (Holds(module, name, type)) return module;
  }
  return order.front();
}

HINSTANCE AfxFindStringResourceHandle(UINT id) {
  const std::vector<HINSTANCE> order = SearchOrder();
  for (HINSTANCE module : order) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing: it stores a pointer to the text and
    // returns its length. A missing or empty string gives 0, and the search goes on.
    if (module && LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0) > 0) return module;
  }
  return order.front();
}

// Nested switches must end in reverse order, as scopes do, because each one restores the module it
// found.
CResourceSwitch::CResourceSwitch(HINSTANCE module) : previous_(AfxGetResourceHandle()) {
  AfxSetResourceHandle(module);
}

CResourceSwitch::~CResourceSwitch() { AfxSetResourceHandle(previous_); }
