#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "CallbackLog.h"
#include "ModuleProgram.h"
#include "QivApi.h"
#include "l_camera/FakeLCamera.h"
#include "support/TempDir.h"

// A program that uses L-series cameras as the client does: Switchyard.dll with a "Yardmap.ini"
// naming L_QivSDK.dll, in a fresh current directory, and a fake L camera on 127.0.0.1. The
// module's protocol clock runs ten times faster. Each case runs in a process of its own.
class LRoad : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  LoginHandle LogIn(const char* user = "admin", const char* password = "secret");
  // Login, both callbacks on channel, RealPlay into window.
  LoginHandle StartLive(HWND window, unsigned channel = 7);

  testing_support::TempDir dir_;
  std::unique_ptr<ModuleProgram> program_;
  fakes::FakeLCamera camera_;
  CallbackLog log_;
};
