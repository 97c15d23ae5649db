#pragma once
// Where templates, bitmaps, strings, menus and tool bars are loaded from. The current resource
// module starts as the program's; a library switches to its own for a while (CResourceSwitch).
// A search for a resource tries the current module, then the program, then every library that
// registered itself (in the order they registered), so a program can replace a library's
// resource by one of the same id, and a library finds its own without switching.
#include <windows.h>

#include "mfc/WvMfcApi.h"

// The program's module.
WVMFC_API HINSTANCE AfxGetInstanceHandle();
WVMFC_API HINSTANCE AfxGetResourceHandle();
WVMFC_API void AfxSetResourceHandle(HINSTANCE module);

// A library that carries resources registers itself once (from DllMain's attach, which is
// safe: this only records the handle) and unregisters at detach.
WVMFC_API void AfxRegisterResourceModule(HINSTANCE module);
WVMFC_API void AfxUnregisterResourceModule(HINSTANCE module);

// For a library's DllMain: registers module at process attach, unregisters it at a detach that
// is not the process ending.
WVMFC_API void AfxTrackResourceModule(HINSTANCE module, DWORD reason, LPVOID reserved);

// The first module of the search that holds the resource, or the current module when none
// does (so the caller's own failure path runs). name and type as for FindResource; integer
// ids through MAKEINTRESOURCE.
WVMFC_API HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
inline HINSTANCE AfxFindResourceHandle(UINT id, LPCWSTR type) {
  return AfxFindResourceHandle(MAKEINTRESOURCEW(id), type);
}
// The system's RT_xxx types (integer resources in either form).
inline HINSTANCE AfxFindResourceHandle(UINT id, LPCSTR type) {
  return AfxFindResourceHandle(MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(type));
}

// The first module of the search whose string table holds the string id (string tables are
// stored in blocks of 16, so a module may hold the block but not the string).
WVMFC_API HINSTANCE AfxFindStringResourceHandle(UINT id);

// Makes a module current for the scope of the object (a library showing its own dialog).
class WVMFC_API CResourceSwitch {
 public:
  explicit CResourceSwitch(HINSTANCE module);
  ~CResourceSwitch();
  CResourceSwitch(const CResourceSwitch&) = delete;
  CResourceSwitch& operator=(const CResourceSwitch&) = delete;

 private:
  HINSTANCE previous_;
};
