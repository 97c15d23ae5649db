/*
 * Takes the seam's answer if it gives one, and otherwise reads the capabilities of a short-lived
 * DirectDraw object.
 */
#include "DirectDrawBlit.h"

#include <windows.h>
#include <ddraw.h>

#include "seams/Seams.h"

namespace camshared {

int HasDirectDrawBlit() {
  const int forced = seams::DirectDrawBlitAnswer();
  if (forced >= 0) return forced;
  IDirectDraw7* directDraw = nullptr;
  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw), IID_IDirectDraw7, nullptr)) ||
      !directDraw)
    return 0;
  DDCAPS caps{};
  caps.dwSize = sizeof caps;
  // The null leaves out the software emulation's capabilities, so only what the hardware driver
  // reports counts.
  const bool read = SUCCEEDED(directDraw->GetCaps(&caps, nullptr));
  directDraw->Release();
  return read && (caps.dwCaps & DDCAPS_BLTFOURCC) && (caps.dwCaps & DDCAPS_BLTSTRETCH) ? 1 : 0;
}

}  // namespace camshared
