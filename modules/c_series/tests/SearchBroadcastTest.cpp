// The search as it goes out on a LAN: a broadcast to port 9002. Only inside the test command's
// loopback-only network namespace.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "ModuleFixture.h"
#include "c_camera/CCameraPages.h"

namespace {

void __stdcall CountFound(char letter, void* block, void* user) {
  const auto* found = static_cast<const DeviceSearchBlock*>(block);
  if (letter == 'C' && std::strcmp(found->items[DeviceSearchBlock::kDeviceId], "C-90") == 0)
    ++*static_cast<std::atomic<int>*>(user);
}

TEST(CSeriesSearchBroadcast, ACameraOnTheLanAnswersTheBroadcast) {
  fakes::CSearchResponder camera("0.0.0.0", 9002);
  ASSERT_TRUE(camera.Ok());
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
  camera.AddReply("DevName:Lan\r\nDevId:C-90\r\nCableConnect:1\r\nIP:127.0.0.1\r\nIPMethod:1\r\nPort:80\r\n");
  cseries::CRtspCameraModule module;
  std::atomic<int> found{0};
  ASSERT_EQ(module.SetSearchCallBack(&CountFound, &found), 1);
  ASSERT_EQ(module.SearchDevice(), 1);
  EXPECT_TRUE(Eventually([&] { return found >= 1; }));
}

}  // namespace
