// The module's LAN search for real: a multicast to the group the client initialised series H
// with, answered by a device that joined it. Only inside the loopback-only network namespace.
#include <gtest/gtest.h>

#include "HSeriesProgram.h"
#include "scout_responder/ScoutResponder.h"
#include "support/TempDir.h"

TEST(HSeriesSearchMulticast, TheModulesSearchReachesADeviceOnTheGroup) {
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
  fakes::ScoutResponder device("0.0.0.0", 8002);
  ASSERT_TRUE(device.Ok());
  ASSERT_TRUE(device.JoinGroup("239.255.255.250"));
  device.AddDevice(fakes::ScoutResponder::MakeRecord("H0777", "127.0.0.1", "80", false));

  testing_support::TempDir dir;
  HSeriesProgram program(dir.Path(), "H");
  HBlockLog log;
  ASSERT_EQ(Qiv_SetSearchCallBack('H', &HBlockLog::OnSearch, &log), 1);
  ASSERT_EQ(Qiv_SearchDevice('H'), 1);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return !log.Searches().empty(); }, std::chrono::milliseconds(10000)));
  EXPECT_EQ(log.Searches()[0].letter, 'H');
  EXPECT_STREQ(log.Searches()[0].record.deviceId, "H0777");
  EXPECT_EQ(device.Searches(), 1u);
}
