#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "DeviceModule.h"
#include "ModuleLoader.h"

// The dispatcher's maps: key (series letter or login handle) to module, module to live-stream
// count, and the loader records. One lock guards them; it is never held while a module
// operation runs or a library loads.
class CModuleTable {
 public:
  static CModuleTable& Instance();
  static void Destroy();  // when the library is unloaded (not at process exit)

  // Series H lives under five keys, one per instance, tried in the order they were made.
  static constexpr uint32_t kSeriesH = 'H';
  static constexpr int kSeriesHInstances = 5;
  static uint32_t SeriesHKey(int instance) { return 72 + 20 * (kSeriesHInstances - instance); }
  // An H instance carrying this many live streams takes no further H logins.
  static constexpr int kMaxStreamsPerInstance = 8;

  CDeviceModule* Find(uint32_t key, bool ignoreCounts = false);
  // An instance made at start-up: table entry, a live-stream count of 0, its loader record.
  void RegisterInstance(uint32_t key, CDeviceModule* module, std::unique_ptr<CModuleLoader> loader);
  // An instance made for one login: only its loader record is kept.
  void KeepLoader(std::unique_ptr<CModuleLoader> loader);
  void RegisterHandle(LoginHandle handle, CDeviceModule* module);
  // Adds delta to the module's count (a module without one counts -1); never below 0.
  void ChangeLiveCount(CDeviceModule* module, int delta);
  int LiveCount(CDeviceModule* module);
  // Every distinct module the table routes to.
  std::vector<CDeviceModule*> AllModules();

 private:
  CDeviceModule* FindLocked(uint32_t key, bool ignoreCounts);
  int LiveCountLocked(CDeviceModule* module) const;

  std::mutex m_Lock;
  std::map<uint32_t, CDeviceModule*> m_Modules;
  std::map<CDeviceModule*, int> m_LiveCounts;
  std::map<uintptr_t, std::unique_ptr<CModuleLoader>> m_Loaders;
};
