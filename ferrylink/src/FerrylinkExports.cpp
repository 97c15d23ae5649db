// The library's three exported functions.
#include <windows.h>

#include <memory>
#include <new>

#include "ClientRegistry.h"
#include "Ferrylink.h"
#include "thread/LateThreadReport.h"

using ferrylink::CTranslateClient;

namespace {

constexpr int kPortPolls = 250;
constexpr DWORD kPortPollMs = 10;

// A client's threads run this library's code until FreeClientHandle joins them. Pinning the
// library once a client exists means an unload can never pull the code from under them, and
// so the unload never has to wait for threads inside the loader lock.
void PinLibrary() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&PinLibrary), &self);
}

}  // namespace

extern "C" void* __cdecl CreateTranslateClient(const char* deviceAddress, const char* user,
                                               const char* password, int devicePort,
                                               const char* serverAddress, int serverPort) {
  try {
    auto client = std::make_shared<CTranslateClient>();
    if (!client->Register(deviceAddress, user, password, devicePort, serverAddress, serverPort)) {
      return nullptr;  // the client goes with its last reference, here
    }
    PinLibrary();
    const uint32_t id = ferrylink::ClientRegistry().Add([&](uint32_t) { return client; });
    return id ? ferrylink::HandleFromId(id) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

extern "C" int __cdecl GetListenPort(void* handle) {
  if (!handle) return -1;
  std::shared_ptr<CTranslateClient> client =
      ferrylink::ClientRegistry().Find(ferrylink::IdFromHandle(handle));
  if (!client) return -1;
  for (int poll = 0; poll < kPortPolls; ++poll) {
    const int port = client->LocalPort();
    if (port > 0) return port;
    Sleep(kPortPollMs);
  }
  return -1;
}

extern "C" int __cdecl FreeClientHandle(void* handle) {
  if (!handle) return 1;
  try {
    std::shared_ptr<CTranslateClient> client =
        ferrylink::ClientRegistry().Remove(ferrylink::IdFromHandle(handle));
    if (!client) return 0;
    // Destroyed here, unless a GetListenPort still holds it, or one of its threads did not end:
    // that one still uses it, so it is kept for as long as the process lives.
    if (!client->Shutdown()) wvthread::KeepForLateThread(client);
    return 1;
  } catch (...) {
    return 0;
  }
}
