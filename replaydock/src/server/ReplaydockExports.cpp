// The library's exported functions. A server handle is an ID from the table below, never an
// address: an unknown or freed handle is answered like a null one.
#include <winsock2.h>

#include <memory>
#include <new>

#include "IdTable.h"
#include "PlaybackServer.h"
#include "Replaydock.h"

using replaydock::PlaybackServer;

namespace {

// Built on the first call, so it does not depend on the order in which global objects are
// initialised.
wv::IdTable<PlaybackServer>& Servers() {
  static wv::IdTable<PlaybackServer> servers;
  return servers;
}

// The shared pointer keeps the server alive for the whole of an exported call, even if another
// thread cleans up the same handle meanwhile.
std::shared_ptr<PlaybackServer> Find(ReplaydockServer handle) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(handle);
  // Without the upper bound, a 64-bit handle such as 0x100000001 would be cut down to ID 1 and
  // find another server.
  if (id == 0 || id > 0xFFFFFFFFu) return nullptr;
  return Servers().Find(uint32_t(id));
}

// Server threads run this library's code until they end; pinning the library while servers
// exist means an unload can never pull the code from under them.
void PinLibrary() {
  HMODULE self = nullptr;
  // The address of this function stands in for the library's name. A pin lasts until the process
  // ends, so pinning again at each Start changes nothing.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&PinLibrary), &self);
}

}  // namespace

extern "C" {

int __stdcall Replaydock_Init(ReplaydockServer* out) {
  // PB_OK also comes back when memory runs out or no ID is given, so the caller must check the
  // handle for null. The catch keeps the exception from crossing the C interface.
  if (!out) return PB_ERR_NULL;
  *out = nullptr;
  try {
    const uint32_t id = Servers().Add(
        [](uint32_t newId) { return std::make_shared<PlaybackServer>(newId); });
    if (id) *out = reinterpret_cast<ReplaydockServer>(uintptr_t(id));
  } catch (const std::bad_alloc&) {
  }
  return PB_OK;
}

int __stdcall Replaydock_Cleanup(ReplaydockServer handle) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  // Removed first, so no later call can find the handle and start the server again while it is
  // shut down. The local pointer keeps the object alive through both waits.
  Servers().Remove(server->Id());
  server->Stop();
  server->WaitForThreads();
  return PB_OK;
}

int __stdcall Replaydock_InitSocket() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return -1;
  if (data.wVersion != MAKEWORD(2, 2)) {
    // The startup succeeded, so it is undone here: Winsock counts startups, and each successful
    // one needs its own cleanup.
    WSACleanup();
    return -1;
  }
  return 0;
}

int __stdcall Replaydock_DeInitSocket() {
  WSACleanup();
  return 0;
}

int __stdcall Replaydock_SetAuthCallBack(ReplaydockServer handle, ReplaydockAuthCallBack callBack,
                                         void* userValue) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  server->SetAuthCallBack(callBack, userValue);
  return PB_OK;
}

// A null callBack brings back the built-in scan for devices. A query already under way keeps the
// callback it copied.
int __stdcall Replaydock_SetDevListQueryCallBack(ReplaydockServer handle,
                                                 ReplaydockDevListQueryCallBack callBack,
                                                 void* userValue) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  server->SetDevListQueryCallBack(callBack, userValue);
  return PB_OK;
}

// As with devices, a null callBack returns to the built-in scan, which then requires a device name
// in the query.
int __stdcall Replaydock_SetRecQueryCallBack(ReplaydockServer handle,
                                             ReplaydockRecQueryCallBack callBack,
                                             void* userValue) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  server->SetRecQueryCallBack(callBack, userValue);
  return PB_OK;
}

int __stdcall Replaydock_SetConnectTimeout(ReplaydockServer handle, int value) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  return int(server->SetConnectTimeout(value));
}

int __stdcall Replaydock_Start(ReplaydockServer handle, int port) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  // Pinned before Start can launch the first thread.
  PinLibrary();
  return int(server->Start(port));
}

// The handle stays valid: once the listener has ended, the server can be started again. Only
// Replaydock_Cleanup gives the handle up.
int __stdcall Replaydock_Stop(ReplaydockServer handle) {
  std::shared_ptr<PlaybackServer> server = Find(handle);
  if (!server) return PB_ERR_NULL;
  return int(server->Stop());
}

}  // extern "C"
