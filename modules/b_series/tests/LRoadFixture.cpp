#include "LRoadFixture.h"

void LRoad::SetUp() {
  ASSERT_TRUE(camera_.Listening());
  SetEnvironmentVariableA("WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR", "10");
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  previousDirectory_ = cwd;
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.Path().c_str()));
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("Yardmap.ini"),
                                              "[DeviceType]\r\nDevice_Type=L\r\nDevice_L=L_QivSDK.dll\r\n"));
  unsigned char rates[4] = {3, 6, 10, 0};
  char address[] = "239.255.255.250";
  Qiv_Init(address, 8002, 10, rates);
  ASSERT_NE(GetModuleHandleA("L_QivSDK.dll"), nullptr);
}

void LRoad::TearDown() { SetCurrentDirectoryA(previousDirectory_.c_str()); }

LoginHandle LRoad::LogIn(const char* user, const char* password) {
  return Qiv_Login('L', "127.0.0.1", user, password, camera_.Port(), nullptr);
}

LoginHandle LRoad::StartLive(HWND window, unsigned channel) {
  const LoginHandle handle = LogIn();
  EXPECT_GE(handle, kFirstLoginHandle);
  EXPECT_EQ(Qiv_SetEventCallBack(handle, channel, &CallbackLog::OnEvent, &log_), 1);
  EXPECT_EQ(Qiv_SetMessageCallBack(handle, channel, &CallbackLog::OnAlarm, &log_), 1);
  EXPECT_EQ(Qiv_RealPlay(handle, window), 1);
  return handle;
}
