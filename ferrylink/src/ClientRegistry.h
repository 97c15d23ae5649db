#pragma once
#include "IdTable.h"
#include "TranslateClient.h"

namespace ferrylink {

// Every relay client the library made, by handle. Never destroyed: at process exit the
// clients' threads are already gone and nothing may wait for them.
wv::IdTable<CTranslateClient>& ClientRegistry();

// Client handles cross the interface as opaque pointers holding the registry ID.
inline void* HandleFromId(uint32_t id) { return reinterpret_cast<void*>(uintptr_t(id)); }
inline uint32_t IdFromHandle(void* handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  return value <= 0xFFFFFFFFu ? uint32_t(value) : 0;
}

}  // namespace ferrylink
