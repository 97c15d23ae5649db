#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>

#include "HttpCameraSearch.h"
#include "HttpDeviceContext.h"
#include "HttpSessionList.h"
#include "SessionHandles.h"

namespace bseries {

// What one loaded copy of the library shares among all its module objects. It is made on first
// use and never torn down: the library stays loaded until the process ends, and at process exit
// nothing may be waited for.
struct LibraryState {
  // Logged-in sessions (the keepalive thread walks them) and logged-out ones kept for reuse.
  CHttpSessionList active;
  CHttpSessionList free;
  SessionHandles handles;
  // The library's one LAN search.
  CHttpCameraSearch search;

  std::mutex ratesMutex;
  RecordingRates rates{0, 0, 0, 0};

  std::atomic<bool> keepAliveStarted{false};
  std::mutex keepAliveMutex;
  HANDLE keepAliveThread = nullptr;
  bool winsockStarted = false;

  RecordingRates Rates();
  void SetRates(const RecordingRates& value);
};

LibraryState& Library();

// Started once per library by the first module object; runs until the process ends. False when
// the thread could not start (a later module object tries again).
bool StartKeepAliveOnce();

}  // namespace bseries
