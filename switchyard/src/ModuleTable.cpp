/*
 * Keeps the process-wide routing state behind one mutex. Start-up fills the key map through
 * RegisterInstance, logins add routes through RegisterLogin, and Resolve turns a caller's key into
 * a module plus the handle that module knows. The Locked helpers expect the mutex to be held
 * already; std::mutex is not recursive, so they must not call the public methods.
 */
#include "ModuleTable.h"

#include <algorithm>

namespace {
CModuleTable* g_table = nullptr;
// Stays spent after Destroy, so the table is not made again and no call may follow Destroy.
std::once_flag g_tableOnce;
}  // namespace

CModuleTable& CModuleTable::Instance() {
  std::call_once(g_tableOnce, [] { g_table = new CModuleTable; });
  return *g_table;
}

void CModuleTable::Destroy() {
  delete g_table;  // frees the records only: modules and libraries stay
  g_table = nullptr;
}

CDeviceModule* CModuleTable::Find(uint32_t key, bool ignoreCounts) {
  std::lock_guard<std::mutex> hold(m_Lock);
  return FindLocked(key, ignoreCounts);
}

CDeviceModule* CModuleTable::FindLocked(uint32_t key, bool ignoreCounts) {
  if (key != kSeriesH) {
    auto found = m_Modules.find(key);
    return found == m_Modules.end() ? nullptr : found->second;
  }
  // Keys run downwards: instance 0 has 72 + 20 * 5 = 172, instance 4 has 92.
  for (int instance = 0; instance < kSeriesHInstances; ++instance) {
    auto found = m_Modules.find(SeriesHKey(instance));
    if (found == m_Modules.end()) continue;
    if (ignoreCounts || LiveCountLocked(found->second) < kMaxStreamsPerInstance) return found->second;
  }
  return nullptr;
}

CModuleTable::Route CModuleTable::Resolve(uint32_t key) {
  std::lock_guard<std::mutex> hold(m_Lock);
  // A letter is sent to the module as its own handle.
  if (key < kFirstLoginHandle) return Route{FindLocked(key, false), key};
  auto found = m_Logins.find(key);
  return found == m_Logins.end() ? Route{nullptr, 0} : found->second;
}

void CModuleTable::RegisterInstance(uint32_t key, CDeviceModule* module, std::unique_ptr<CModuleLoader> loader) {
  std::lock_guard<std::mutex> hold(m_Lock);
  // A repeated key replaces the module and its record; the old module stays alive.
  m_Modules[key] = module;
  m_LiveCounts[module] = 0;
  m_Loaders[key] = std::move(loader);
}

void CModuleTable::KeepLoader(std::unique_ptr<CModuleLoader> loader) {
  std::lock_guard<std::mutex> hold(m_Lock);
  uintptr_t key = reinterpret_cast<uintptr_t>(loader.get());
  m_Loaders[key] = std::move(loader);
}

LoginHandle CModuleTable::RegisterLogin(CDeviceModule* module, LoginHandle moduleHandle) {
  std::lock_guard<std::mutex> hold(m_Lock);
  LoginHandle handle = moduleHandle;  // a failure code keeps its value for the caller to read
  if (!IsFailureCode(moduleHandle)) {
    // IDs are never handed out twice: a handle keeps naming its login after logout.
    if (m_NextLogin > kLastLoginHandle) return 0;
    handle = m_NextLogin++;
  }
  m_Logins[handle] = Route{module, moduleHandle};
  return handle;
}

void CModuleTable::ChangeLiveCount(CDeviceModule* module, int delta) {
  std::lock_guard<std::mutex> hold(m_Lock);
  // A module without a count goes from -1 to 0 on its first start.
  m_LiveCounts[module] = std::max(0, LiveCountLocked(module) + delta);
}

int CModuleTable::LiveCount(CDeviceModule* module) {
  std::lock_guard<std::mutex> hold(m_Lock);
  return LiveCountLocked(module);
}

int CModuleTable::LiveCountLocked(CDeviceModule* module) const {
  auto found = m_LiveCounts.find(module);
  return found == m_LiveCounts.end() ? -1 : found->second;
}

std::vector<CDeviceModule*> CModuleTable::AllModules() {
  std::lock_guard<std::mutex> hold(m_Lock);
  std::vector<CDeviceModule*> modules;
  auto keep = [&modules](CDeviceModule* module) {
    if (std::find(modules.begin(), modules.end(), module) == modules.end()) modules.push_back(module);
  };
  for (const auto& entry : m_Modules) keep(entry.second);
  // Modules made for one login are found only here.
  for (const auto& entry : m_Logins) keep(entry.second.module);
  return modules;
}
