/*
 * Supplies stub cameras through a CameraFactory of three plain functions and keeps the newest in
 * g_last for the test to drive. Open and Start record the call, then return the result the test
 * has set.
 */
#include "StubCamera.h"

namespace {

std::atomic<StubCamera*> g_last{nullptr};
std::atomic<bool> g_refuseStart{false};

int __cdecl StubInitSdk(const char* text) {
  if (g_refuseStart) return -1;
  return std::string(text) == TOLVAKIT_SDK_VERSION ? 0 : -1;
}

ICamera* __cdecl StubCreate() {
  auto* camera = new StubCamera;
  g_last = camera;
  return camera;
}

void __cdecl StubDestroy(ICamera* camera) {
  StubCamera* expected = static_cast<StubCamera*>(camera);
  // Clears the pointer only if it still names this camera, so destroying an older one keeps a
  // newer one reachable.
  g_last.compare_exchange_strong(expected, nullptr);
  delete camera;
}

}  // namespace

int StubCamera::Open(const CameraConnectInfo* info) {
  std::lock_guard<std::mutex> hold(mutex_);
  calls_.push_back("Open");
  if (info) lastOpen_ = *info;
  return openResult_;
}

int StubCamera::Start() {
  std::lock_guard<std::mutex> hold(mutex_);
  calls_.push_back("Start");
  return startResult_;
}

const cseries::CameraFactory& StubCameras() {
  static const cseries::CameraFactory factory{&StubInitSdk, &StubCreate, &StubDestroy};
  return factory;
}

StubCamera* LastStubCamera() { return g_last; }

// Stays in force until called with false.
void RefuseNextSdkStart(bool refuse) { g_refuseStart = refuse; }
