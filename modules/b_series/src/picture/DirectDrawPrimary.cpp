/*
 * Builds the DirectDraw object, primary surface and clipper for one window as a set that is either
 * complete or wholly released. Prepare drops the former set before it looks at the new window, so
 * a null window simply clears.
 */
#include "DirectDrawPrimary.h"

namespace bseries {

int CDirectDrawPrimary::Prepare(HWND window) {
  std::lock_guard<std::mutex> hold(mutex_);
  ReleaseHeld();
  if (!window) return 0;
  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw_), IID_IDirectDraw7, nullptr)) ||
      !directDraw_) {
    directDraw_ = nullptr;
    return 0;
  }
  DDCAPS caps{};
  caps.dwSize = sizeof caps;
  fourccBlits_ = SUCCEEDED(directDraw_->GetCaps(&caps, nullptr)) && (caps.dwCaps & DDCAPS_BLTFOURCC);

  DDSURFACEDESC2 description{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  // The chain stops at the first failure and later pointers stay null, so ReleaseHeld frees just
  // what was made.
  const bool made = SUCCEEDED(directDraw_->SetCooperativeLevel(window, DDSCL_NORMAL)) &&
                    SUCCEEDED(directDraw_->CreateSurface(&description, &primary_, nullptr)) && primary_ &&
                    SUCCEEDED(directDraw_->CreateClipper(0, &clipper_, nullptr)) && clipper_ &&
                    SUCCEEDED(clipper_->SetHWnd(0, window)) && SUCCEEDED(primary_->SetClipper(clipper_));
  if (!made) {
    ReleaseHeld();
    return 0;
  }
  ready_ = true;
  return 1;
}

}  // namespace bseries
