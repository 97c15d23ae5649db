// The library's one export: the dispatcher makes module objects through it.
#include "HttpCameraModule.h"
#include "LibraryState.h"

extern "C" int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  bseries::Library();
  // Without its keepalive thread no camera stays logged in: the module is not made.
  if (!bseries::StartKeepAliveOnce()) return 0;
  *slot = new bseries::CHttpCameraModule;
  return 1;
}
