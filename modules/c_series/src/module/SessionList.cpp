/*
 * Keeps the process-wide state that logins draw on: the session table, the camera factory for new
 * sessions and the recording rates. The rates sit behind a mutex, while the factory is a single
 * atomic pointer.
 */
#include "SessionList.h"

#include <atomic>
#include <mutex>

namespace cseries {
namespace {

std::mutex g_ratesMutex;
unsigned char g_rates[4] = {3, 6, 10, 0};
std::atomic<const CameraFactory*> g_cameras{nullptr};

}  // namespace

wv::IdTable<CRtspCameraSession>& Sessions() {
  // Allocated on first use and never deleted, so a thread still running at process exit does not
  // meet a destroyed table.
  static wv::IdTable<CRtspCameraSession>* table = new wv::IdTable<CRtspCameraSession>;
  return *table;
}

std::shared_ptr<CRtspCameraSession> FindSession(LoginHandle handle) {
  if (handle < kFirstLoginHandle) return nullptr;
  return Sessions().Find(handle);
}

const CameraFactory& SessionCameras() {
  const CameraFactory* cameras = g_cameras;
  return cameras ? *cameras : TolvakitCameras();
}

void UseSessionCameras(const CameraFactory& cameras) { g_cameras = &cameras; }

camshared::RecordingRateSettings ModuleRates() {
  std::lock_guard<std::mutex> hold(g_ratesMutex);
  camshared::RecordingRateSettings rates;
  rates.rate640 = g_rates[0];
  rates.rate320 = g_rates[1];
  rates.rate160 = g_rates[2];
  rates.useConfiguredRates = g_rates[3] != 0;
  return rates;
}

void SetModuleRates(const unsigned char table[4]) {
  std::lock_guard<std::mutex> hold(g_ratesMutex);
  for (int i = 0; i < 4; ++i) g_rates[i] = table[i];
}

}  // namespace cseries
