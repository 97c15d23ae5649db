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
//
// Login handles are the dispatcher's own IDs: every module library numbers its logins on its
// own, so two modules may answer with the same value. Each ID names the module and the handle
// that module gave, and the module is always called with its own handle.
class CModuleTable {
 public:
  struct Route {
    CDeviceModule* module;
    LoginHandle moduleHandle;  // what the module is called with: its own handle, or the letter
  };

  static CModuleTable& Instance();
  static void Destroy();  // when the library is unloaded (not at process exit)

  // Series H lives under five keys, one per instance, tried in the order they were made.
  static constexpr uint32_t kSeriesH = 'H';
  static constexpr int kSeriesHInstances = 5;
  static uint32_t SeriesHKey(int instance) { return 72 + 20 * (kSeriesHInstances - instance); }
  // An H instance carrying this many live streams takes no further H logins.
  static constexpr int kMaxStreamsPerInstance = 8;
  static constexpr LoginHandle kLastLoginHandle = 0x7FFFFFFF;

  CDeviceModule* Find(uint32_t key, bool ignoreCounts = false);
  // The module and handle for a login handle, or the letter's module and the letter itself;
  // a null module when the key names neither.
  Route Resolve(uint32_t key);
  // An instance made at start-up: table entry, a live-stream count of 0, its loader record.
  void RegisterInstance(uint32_t key, CDeviceModule* module, std::unique_ptr<CModuleLoader> loader);
  // An instance made for one login: only its loader record is kept.
  void KeepLoader(std::unique_ptr<CModuleLoader> loader);
  // A new login handle for the module's own handle; 0 when no ID is left. A module's failure
  // code (top bit set) is no login: it routes under its own value and comes back unchanged.
  LoginHandle RegisterLogin(CDeviceModule* module, LoginHandle moduleHandle);
  static bool IsFailureCode(LoginHandle moduleHandle) { return moduleHandle > kLastLoginHandle; }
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
  // Entries stay after logout, so a late call on the handle still reaches its module.
  std::map<LoginHandle, Route> m_Logins;
  LoginHandle m_NextLogin = kFirstLoginHandle;
  std::map<CDeviceModule*, int> m_LiveCounts;
  std::map<uintptr_t, std::unique_ptr<CModuleLoader>> m_Loaders;
};
