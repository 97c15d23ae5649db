#include "LiveRoadFixture.h"

#include "ModuleChecks.h"

using testing_support::WaitUntil;

LiveRoad::LiveRoad(unsigned clockDivisor) : clockDivisor_(clockDivisor) {}

void LiveRoad::SetUp() {
  ASSERT_TRUE(camera_.Listening());
  SetEnvironmentVariableA("WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR", std::to_string(clockDivisor_).c_str());
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  previousDirectory_ = cwd;
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.Path().c_str()));
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("Yardmap.ini"),
                                              "[DeviceType]\r\nDevice_Type=B\r\nDevice_B=B_QivSDK.dll\r\n"));
  unsigned char rates[4] = {3, 6, 10, 0};
  char address[] = "239.255.255.250";
  Qiv_Init(address, 8002, 10, rates);
  ASSERT_NE(GetModuleHandleA("B_QivSDK.dll"), nullptr);
}

void LiveRoad::TearDown() { SetCurrentDirectoryA(previousDirectory_.c_str()); }

LoginHandle LiveRoad::LogIn(fakes::FakeBCamera& camera, const char* user, const char* password) {
  return Qiv_Login('B', "127.0.0.1", user, password, camera.Port(), nullptr);
}

LoginHandle LiveRoad::StartLive(fakes::FakeBCamera& camera, HWND window, unsigned channel) {
  const LoginHandle handle = LogIn(camera);
  EXPECT_GE(handle, kFirstLoginHandle);
  EXPECT_EQ(Qiv_SetEventCallBack(handle, channel, &CallbackLog::OnEvent, &log_), 1);
  EXPECT_EQ(Qiv_SetMessageCallBack(handle, channel, &CallbackLog::OnAlarm, &log_), 1);
  EXPECT_EQ(Qiv_RealPlay(handle, window), 1);
  return handle;
}

uint32_t LiveRoad::MiddleColour(HWND window) { return module_checks::MiddleColour(window); }

bool LiveRoad::LooksLike(uint32_t rgb, uint32_t expected) { return module_checks::LooksLike(rgb, expected); }

bool LiveRoad::WaitForColour(HWND window, uint32_t expected, int milliseconds) {
  return module_checks::WaitForColour(window, expected, milliseconds);
}

int LiveRoad::ModuleThreads() { return module_checks::ModuleThreads("B_QivSDK.dll"); }
