#pragma once
#include <windows.h>
#include <ddraw.h>

#include <atomic>
#include <mutex>

#include "DirectDrawBlit.h"

namespace bseries {

// What the L build sets up for the client's window at each live start: a DirectDraw 7 object at
// the normal cooperative level, the primary surface and a clipper attached to the window. The
// pictures themselves are drawn as in the B build, not through these objects. The objects of one
// set-up are released at the next one, when the window is taken away, and with the holder.
class CDirectDrawPrimary {
 public:
  CDirectDrawPrimary() = default;
  ~CDirectDrawPrimary() { Release(); }
  CDirectDrawPrimary(const CDirectDrawPrimary&) = delete;
  CDirectDrawPrimary& operator=(const CDirectDrawPrimary&) = delete;

  // 1 set up; 0 for a null window or when a step failed (nothing is held then).
  int Prepare(HWND window);
  void Release() {
    std::lock_guard<std::mutex> hold(mutex_);
    ReleaseHeld();
  }

  // Set by a successful Prepare; every picture drawn clears it.
  bool Ready() const { return ready_; }
  void ClearReady() { ready_ = false; }
  // Whether the driver of the last set-up can blit FOURCC surfaces.
  bool FourccBlits() const { return fourccBlits_; }

  // The objects held now (for checks); null when none.
  IDirectDraw7* DirectDraw() const { return directDraw_; }
  IDirectDrawSurface7* PrimarySurface() const { return primary_; }
  IDirectDrawClipper* Clipper() const { return clipper_; }

 private:
  void ReleaseHeld() {
    ready_ = false;
    if (clipper_) clipper_->Release();
    if (primary_) primary_->Release();
    if (directDraw_) directDraw_->Release();
    clipper_ = nullptr;
    primary_ = nullptr;
    directDraw_ = nullptr;
  }

  std::mutex mutex_;
  IDirectDraw7* directDraw_ = nullptr;
  IDirectDrawSurface7* primary_ = nullptr;
  IDirectDrawClipper* clipper_ = nullptr;
  bool fourccBlits_ = false;
  std::atomic<bool> ready_{false};
};

}  // namespace bseries
