// The L build's probe and network-settings packet go out for real to 255.255.255.255 port 8600.
#include <gtest/gtest.h>

#include <cstring>

#include "BroadcastSearch.h"
#include "NetworkSettingsPacket.h"
#include "l_camera/LSearchResponder.h"

TEST(LSearchBroadcastTest, ProbeAndNetworkSettingsReachACameraOnPort8600AndItsAnswersComeBack) {
  if (!InLoopbackOnlyNamespace()) GTEST_SKIP() << "not inside a loopback-only network namespace";
  fakes::LSearchResponder camera("0.0.0.0", 8600);
  ASSERT_TRUE(camera.Ok());
  fakes::LSearchResponder::Answer answer;
  answer.address = "10.0.0.42";
  answer.port = 8081;
  camera.AddAnswer(answer);
  camera.SetSettingsAnswers({fakes::LSearchResponder::SettingsAnswer(0x8000)});

  bseries::CHttpCameraSearch search(1500);
  EXPECT_EQ(FirstBroadcastAnswer(search), "001a2b3c4d5e@10.0.0.42:8081");

  NetworkConfig config{};
  std::strcpy(config.address, "10.0.0.43");
  std::strcpy(config.deviceId, "001a2b3c4d5e");
  // The search object is used again here, and 1 matches the single settings answer queued above.
  EXPECT_EQ(bseries::SendNetworkConfig(search, config), 1);
}
