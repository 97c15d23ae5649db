// The library's one export: the dispatcher makes module objects through it.
#include <new>

#include "VxSdkModule.h"

extern "C" int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  // Out of memory is a failure the dispatcher sees, never a success with an empty slot.
  *slot = new (std::nothrow) hseries::CVxSdkModule;
  return *slot ? 1 : 0;
}
