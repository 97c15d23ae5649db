/*
 * Loads the DLL at run time and fills a table of function pointers, one for each export. Load must
 * have returned null before the pointers are used; otherwise some of them may be null.
 */
#pragma once
// Replaydock.dll bound by its decorated export names, as a host program binds it.
#include <windows.h>

#include "Replaydock.h"

namespace replaydock_test {

struct ReplaydockLibrary {
  HMODULE module = nullptr;
  ReplaydockInitFn init = nullptr;
  ReplaydockCleanupFn cleanup = nullptr;
  ReplaydockInitSocketFn initSocket = nullptr;
  ReplaydockDeInitSocketFn deInitSocket = nullptr;
  ReplaydockSetAuthCallBackFn setAuth = nullptr;
  ReplaydockSetDevListQueryCallBackFn setDevList = nullptr;
  ReplaydockSetRecQueryCallBackFn setRecQuery = nullptr;
  ReplaydockSetConnectTimeoutFn setTimeout = nullptr;
  ReplaydockStartFn start = nullptr;
  ReplaydockStopFn stop = nullptr;

  // The name of the first export that is missing, or null when all are bound.
  const char* Load() {
    // The module stays loaded after Load, also when an export is missing; nothing in this struct
    // frees it.
    module = LoadLibraryW(L"Replaydock.dll");
    if (!module) return "Replaydock.dll";
    const char* missing = nullptr;
    Bind(REPLAYDOCK_EXPORT_INIT, &init, &missing);
    Bind(REPLAYDOCK_EXPORT_CLEANUP, &cleanup, &missing);
    Bind(REPLAYDOCK_EXPORT_INIT_SOCKET, &initSocket, &missing);
    Bind(REPLAYDOCK_EXPORT_DEINIT_SOCKET, &deInitSocket, &missing);
    Bind(REPLAYDOCK_EXPORT_SET_AUTH, &setAuth, &missing);
    Bind(REPLAYDOCK_EXPORT_SET_DEVLIST, &setDevList, &missing);
    Bind(REPLAYDOCK_EXPORT_SET_RECQUERY, &setRecQuery, &missing);
    Bind(REPLAYDOCK_EXPORT_SET_TIMEOUT, &setTimeout, &missing);
    Bind(REPLAYDOCK_EXPORT_START, &start, &missing);
    Bind(REPLAYDOCK_EXPORT_STOP, &stop, &missing);
    return missing;
  }

 private:
  // Looks up one export and stores it as the pointer type deduced from `fn`. Only the first
  // failure sets `missing`, while later exports are still bound, so Load reports the earliest gap
  // in its order.
  template <class Fn>
  void Bind(const char* name, Fn* fn, const char** missing) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!*fn && !*missing) *missing = name;
  }
};

}  // namespace replaydock_test
