// The library's one export: the dispatcher makes module objects through it.
#include <new>

#include "RtspCameraModule.h"

extern "C" int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  *slot = new (std::nothrow) cseries::CRtspCameraModule;
  return *slot ? 1 : 0;
}
