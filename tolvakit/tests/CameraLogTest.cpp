// A camera's log lines, as the outside viewer receives them, never carry its password.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ICamera.h"
#include "LogViewerWindow.h"
#include "rtsp_camera/FakeRtspCamera.h"

namespace {

class StatusWait : public ICameraNotify {
 public:
  void OnVideoFrame(ICamera*, const unsigned char*, int) override {}
  void OnAudioFrame(ICamera*, const unsigned char*, int) override {}
  void OnStatus(int code) override {
    if (code == eWndMsg_StartWorking) SetEvent(working);
  }
  HANDLE working = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

TEST(CameraLog, ThePasswordIsMaskedInEveryLine) {
  LogViewerWindow viewer("QX ");
  ASSERT_NE(viewer.Handle(), nullptr);
  fakes::FakeRtspCamera fake;
  const char* password = "Pw%d-7731";
  fake.SetAccount("admin", password);
  ASSERT_EQ(InitSdk(TOLVAKIT_SDK_VERSION), 0);
  ICamera* camera = ICamera_CreateInstance();
  StatusWait notify;
  camera->SetNotify(&notify);
  CameraConnectInfo info{};
  std::snprintf(info.host, sizeof info.host, "127.0.0.1");
  info.port = fake.Port();
  std::snprintf(info.user, sizeof info.user, "admin");
  std::snprintf(info.password, sizeof info.password, "%s", password);
  ASSERT_EQ(camera->Open(&info), 0);
  ASSERT_EQ(camera->Start(), 0);
  ASSERT_EQ(WaitForSingleObject(notify.working, 30000), WAIT_OBJECT_0);
  ICamera_DestroyInstance(camera);

  // Lines of this camera name its port.
  const auto lines = viewer.DeliveriesWith(":" + std::to_string(fake.Port()) + "/");
  int describes = 0;
  for (const auto& line : lines) {
    EXPECT_EQ(line.Text().find("7731"), std::string::npos) << line.Text();
    describes += line.Text().find("DESCRIBE rtsp://admin:********@127.0.0.1:") != std::string::npos;
  }
  EXPECT_GE(describes, 1);
  CloseHandle(notify.working);
}

}  // namespace
