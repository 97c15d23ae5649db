// The library's one export: the dispatcher makes module objects through it.
#include "HttpCameraModule.h"
#include "LibraryState.h"

extern "C" int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  *slot = new bseries::CHttpCameraModule;
  bseries::Library();
  bseries::StartKeepAliveOnce();
  return 1;
}
