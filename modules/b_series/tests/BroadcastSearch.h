#pragma once
// What the real-broadcast search tests of both builds share. They run only inside the test
// command's loopback-only network namespace (label "netns").
#include <winsock2.h>
#include <iphlpapi.h>

#include <mutex>
#include <string>
#include <vector>

#include "HttpCameraSearch.h"
#include "support/TempDir.h"

// Wine lists no adapter at all when loopback is the only link; anywhere else a test must not
// broadcast.
inline bool InLoopbackOnlyNamespace() {
  ULONG size = 0;
  return GetAdaptersInfo(nullptr, &size) == ERROR_NO_DATA;
}

// Probes for real (no destination seam) and returns the first answer found, as
// "<device id>@<address>:<port>", or an empty text when none came.
inline std::string FirstBroadcastAnswer(bseries::CHttpCameraSearch& search) {
  static std::mutex mutex;
  static std::vector<std::string> found;
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
  search.SetReceiver(
      [](const bseries::SearchReply& reply, void*) {
        std::lock_guard<std::mutex> hold(mutex);
        found.push_back(std::string(reply.deviceId) + "@" + reply.address + ":" + reply.port);
      },
      nullptr);
  if (search.Send(0) != 1) return std::string();
  testing_support::WaitUntil([] {
    std::lock_guard<std::mutex> hold(mutex);
    return !found.empty();
  });
  std::lock_guard<std::mutex> hold(mutex);
  return found.empty() ? std::string() : found.front();
}
