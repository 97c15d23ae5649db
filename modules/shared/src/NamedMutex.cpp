#include "NamedMutex.h"

#include <map>
#include <mutex>
#include <string>

namespace camshared {

namespace {

// Never freed: a holder may still be running while the library's statics are destroyed.
CRITICAL_SECTION* ProcessLockNamed(const char* name) {
  static std::mutex* const registryMutex = new std::mutex;
  static auto* const registry = new std::map<std::string, CRITICAL_SECTION*>;
  std::lock_guard<std::mutex> hold(*registryMutex);
  CRITICAL_SECTION*& lock = (*registry)[name ? name : ""];
  if (!lock) {
    lock = new CRITICAL_SECTION;
    InitializeCriticalSection(lock);
  }
  return lock;
}

}  // namespace

NamedMutex::NamedMutex(const char* name) : lock_(ProcessLockNamed(name)) {}

}  // namespace camshared
