#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "CallbackLog.h"
#include "ModuleProgram.h"
#include "QivApi.h"
#include "b_camera/FakeBCamera.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"

// A program that uses B-series cameras as the client does: Switchyard.dll with a "Yardmap.ini"
// naming B_QivSDK.dll, in a fresh current directory, and a fake camera on 127.0.0.1. The
// module's protocol clock runs faster by the given divisor. The module's state lasts as long as
// the process, so each case runs in a process of its own (as ctest runs them).
class LiveRoad : public ::testing::Test {
 protected:
  explicit LiveRoad(unsigned clockDivisor = 10);
  void SetUp() override;
  void TearDown() override;

  LoginHandle LogIn(fakes::FakeBCamera& camera, const char* user = "admin", const char* password = "secret");
  // Login, both callbacks on channel, RealPlay into window.
  LoginHandle StartLive(fakes::FakeBCamera& camera, HWND window, unsigned channel = 7);

  // The window's middle, away from any on-screen text.
  static uint32_t MiddleColour(HWND window);
  static bool LooksLike(uint32_t rgb, uint32_t expected);
  bool WaitForColour(HWND window, uint32_t expected, int milliseconds = 20000);

  // Threads running code of B_QivSDK.dll.
  static int ModuleThreads();

  unsigned clockDivisor_;
  testing_support::TempDir dir_;
  std::unique_ptr<ModuleProgram> program_;
  fakes::FakeBCamera camera_;
  CallbackLog log_;
};
