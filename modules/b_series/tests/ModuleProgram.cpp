/*
 * Sets up a folder and environment for one device module, starts Switchyard in it, and offers the
 * login, live and snapshot steps the tests share. The constructor's result must be checked through
 * Loaded() before the other calls; the destructor only restores the current directory.
 */
#include "ModuleProgram.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/TempDir.h"

ModuleProgram::ModuleProgram(char letter, const std::string& folder, unsigned clockDivisor) : letter_(letter) {
  SetEnvironmentVariableA("WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR", std::to_string(clockDivisor).c_str());
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  previousDirectory_ = cwd;
  // For 'B' this gives B_QivSDK.dll, and the ini gets Device_Type=B and Device_B=B_QivSDK.dll. The
  // folder must end in a separator, as the file name is appended directly.
  const std::string module = std::string(1, letter) + "_QivSDK.dll";
  if (!SetCurrentDirectoryA(folder.c_str()) ||
      !testing_support::WriteFileBytes(folder + "Yardmap.ini", std::string("[DeviceType]\r\nDevice_Type=") +
                                                                   letter + "\r\nDevice_" + letter + "=" + module +
                                                                   "\r\n"))
    return;
  unsigned char rates[4] = {3, 6, 10, 0};
  char address[] = "239.255.255.250";
  Qiv_Init(address, 8002, 10, rates);
  // GetModuleHandleA only finds a DLL already in the process and never loads one.
  loaded_ = GetModuleHandleA(module.c_str()) != nullptr;
}

ModuleProgram::~ModuleProgram() { SetCurrentDirectoryA(previousDirectory_.c_str()); }

LoginHandle ModuleProgram::LogIn(unsigned short port, const char* user, const char* password) const {
  return Qiv_Login(letter_, "127.0.0.1", user, password, port, nullptr);
}

LoginHandle ModuleProgram::StartLive(unsigned short port, HWND window, unsigned channel, CallbackLog& log) const {
  const LoginHandle handle = LogIn(port);
  // EXPECT rather than ASSERT, which can't be used in a function returning a value. A failed step
  // is recorded and the handle still returned. Both callbacks are set before RealPlay so its first
  // events are logged.
  EXPECT_GE(handle, kFirstLoginHandle);
  EXPECT_EQ(Qiv_SetEventCallBack(handle, channel, &CallbackLog::OnEvent, &log), 1);
  EXPECT_EQ(Qiv_SetMessageCallBack(handle, channel, &CallbackLog::OnAlarm, &log), 1);
  EXPECT_EQ(Qiv_RealPlay(handle, window), 1);
  return handle;
}

bool ModuleProgram::WaitForPicture(LoginHandle handle, const std::string& snapshotPath) const {
  // A writable copy, since the capture call is given a non-const pointer.
  std::string path = snapshotPath;
  return testing_support::WaitUntil([&] { return Qiv_CaptureJPEGPicture(handle, &path[0]) == 1; },
                                    std::chrono::seconds(60));
}
