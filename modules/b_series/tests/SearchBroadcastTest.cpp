// Runs only inside the test command's loopback-only network namespace (label "netns"): the
// probe goes out for real to 255.255.255.255 port 10000.
#include <winsock2.h>
#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "b_camera/SearchResponder.h"
#include "HttpCameraSearch.h"
#include "support/TempDir.h"

namespace {

// Wine lists no adapter at all when loopback is the only link; anywhere else this test must not
// broadcast.
bool InLoopbackOnlyNamespace() {
  ULONG size = 0;
  return GetAdaptersInfo(nullptr, &size) == ERROR_NO_DATA;
}

std::mutex g_mutex;
std::vector<std::string> g_found;

void Collect(const bseries::SearchReply& reply, void*) {
  std::lock_guard<std::mutex> hold(g_mutex);
  g_found.push_back(std::string(reply.deviceId) + "@" + reply.address + ":" + reply.port);
}

TEST(SearchBroadcastTest, ProbeBroadcastReachesACameraAndItsAnswerComesBack) {
  if (!InLoopbackOnlyNamespace()) GTEST_SKIP() << "not inside a loopback-only network namespace";
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
  fakes::SearchResponder camera("0.0.0.0", 10000);
  ASSERT_TRUE(camera.Ok());
  const uint8_t address[4] = {10, 0, 0, 42};
  camera.AddAnswer(fakes::SearchResponder::MakeAnswer("BCAST01", "hall", address, 8080, 0));

  bseries::CHttpCameraSearch search(500);
  search.SetReceiver(&Collect, nullptr);
  ASSERT_EQ(search.Send(0), 1);
  ASSERT_TRUE(testing_support::WaitUntil([] {
    std::lock_guard<std::mutex> hold(g_mutex);
    return !g_found.empty();
  }));
  std::lock_guard<std::mutex> hold(g_mutex);
  EXPECT_EQ(g_found[0], "BCAST01@10.0.0.42:8080");
}

}  // namespace
