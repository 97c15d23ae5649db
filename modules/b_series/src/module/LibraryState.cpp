#include "LibraryState.h"

#include <winsock2.h>

#include "HttpCameraSession.h"
#include "ModuleClock.h"
#include "thread/ThreadStart.h"

namespace bseries {

namespace {

constexpr uint32_t kKeepAliveSeconds = 30;
constexpr uint32_t kShortPassSeconds = 10;
constexpr DWORD kPassPauseMs = 5000;

DWORD WINAPI KeepAliveMain(void*) {
  LibraryState& library = Library();
  library.keepAliveStarted = true;
  for (;;) {
    const uint32_t start = clock::NowSeconds();
    for (size_t index = 0;; ++index) {
      SessionPtr session = library.active.GetAt(index);
      if (!session) break;
      const uint32_t now = clock::NowSeconds();
      if (now - session->lastKeepAliveSecond > kKeepAliveSeconds) {
        session->SendKeepAlive();
        session->lastKeepAliveSecond = now;
      }
    }
    if (static_cast<int32_t>(clock::NowSeconds() - start) < static_cast<int32_t>(kShortPassSeconds))
      clock::Pause(kPassPauseMs);
  }
}

}  // namespace

RecordingRates LibraryState::Rates() {
  std::lock_guard<std::mutex> hold(ratesMutex);
  return rates;
}

void LibraryState::SetRates(const RecordingRates& value) {
  std::lock_guard<std::mutex> hold(ratesMutex);
  rates = value;
}

LibraryState& Library() {
  static LibraryState* state = new LibraryState;
  return *state;
}

bool StartKeepAliveOnce() {
  LibraryState& library = Library();
  std::lock_guard<std::mutex> hold(library.keepAliveMutex);
  if (library.keepAliveThread) return true;
  // The keepalive thread runs this library's code until the process ends, so the library is
  // pinned: no FreeLibrary may unmap it under the thread.
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCSTR>(&KeepAliveMain), &self);
  if (!library.winsockStarted) {
    WSADATA data;
    library.winsockStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  // Its handle is the library's, which lives as long as the process: nothing waits for it (at
  // process exit nothing may be waited for), but it is never let go either.
  library.keepAliveThread = wvthread::StartThread("B-series keepalive", &KeepAliveMain, nullptr);
  return library.keepAliveThread != nullptr;
}

}  // namespace bseries
