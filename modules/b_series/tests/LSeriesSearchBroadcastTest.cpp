// Runs only inside the test command's loopback-only network namespace (label "netns"): the L
// build's probe and network-settings packet go out for real to 255.255.255.255 port 8600.
#include <winsock2.h>
#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "HttpCameraSearch.h"
#include "NetworkSettingsPacket.h"
#include "l_camera/LSearchResponder.h"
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

TEST(LSearchBroadcastTest, ProbeAndNetworkSettingsReachACameraOnPort8600AndItsAnswersComeBack) {
  if (!InLoopbackOnlyNamespace()) GTEST_SKIP() << "not inside a loopback-only network namespace";
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
  fakes::LSearchResponder camera("0.0.0.0", 8600);
  ASSERT_TRUE(camera.Ok());
  fakes::LSearchResponder::Answer answer;
  answer.address = "10.0.0.42";
  answer.port = 8081;
  camera.AddAnswer(answer);
  camera.SetSettingsAnswers({fakes::LSearchResponder::SettingsAnswer(0x8000)});

  bseries::CHttpCameraSearch search(500);
  search.SetReceiver(&Collect, nullptr);
  ASSERT_EQ(search.Send(0), 1);
  ASSERT_TRUE(testing_support::WaitUntil([] {
    std::lock_guard<std::mutex> hold(g_mutex);
    return !g_found.empty();
  }));
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    EXPECT_EQ(g_found[0], "001a2b3c4d5e@10.0.0.42:8081");
  }

  NetworkConfig config{};
  std::strcpy(config.address, "10.0.0.43");
  std::strcpy(config.deviceId, "001a2b3c4d5e");
  EXPECT_EQ(bseries::SendNetworkConfig(search, config), 1);
}

}  // namespace
