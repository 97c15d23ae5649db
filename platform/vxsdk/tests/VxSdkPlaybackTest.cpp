// Record files played by VXSDK into a window, as the record player plays them: the picture at
// its time, pause, seek, speed, the end of the file, snapshots and Cleanup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "VxSdk.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/VxCallbackLog.h"
#include "support/VxJournal.h"
#include "support/WindowCapture.h"

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::TestWindow;
using testing_support::WaitForColour;
using testing_support::WaitUntil;
using vx_test::VxCallbackLog;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

int Position(VX_HANDLE handle, int* length = nullptr) {
  int position = -1;
  const int result = VX_SDK_PlayBackControl(handle, 9, 0, &position);
  if (length) *length = result;
  return position;
}

}  // namespace

class VxSdkPlayback : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VX_SDK_Init(), VX_OK); }
  void TearDown() override { VX_SDK_Cleanup(); }

  // Two seconds per colour at 10 pictures a second.
  std::string Recording(const std::vector<uint32_t>& colours, int framesPerColour = 20, double rate = 10) {
    const std::string path = dir_.File("M20240101_120000.asf");
    EXPECT_TRUE(vx_test::WriteRecording(path, colours, framesPerColour, rate));
    return path;
  }
  VX_HANDLE Open(const std::string& path, HWND window) {
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    const VX_HANDLE handle = VX_SDK_Playback(text.data(), window);
    if (handle) {
      EXPECT_EQ(VX_SDK_SetEventCallBack(handle, 0, &VxCallbackLog::OnEvent, &log_), VX_OK);
    }
    return handle;
  }

  TempDir dir_;
  VxCallbackLog log_;
};

TEST_F(VxSdkPlayback, AFilePlaysIntoTheWindowAtItsRateAndItsEndIsReportedFromThePlaybackThread) {
  TestWindow window(160, 120);
  const VX_HANDLE handle = Open(Recording({kRed, kBlue}, 10, 20), window.Handle());
  ASSERT_GE(handle, 0x10000u);
  // Opened paused on its first picture: the end cannot come before anyone listens.
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed));
  int length = 0;
  EXPECT_EQ(Position(handle, &length), 0);
  EXPECT_EQ(length, 1);

  const ULONGLONG start = GetTickCount64();
  ASSERT_EQ(VX_SDK_PlayBackControl(handle, 0, 0, nullptr), VX_OK);
  ASSERT_TRUE(WaitForColour(window.Handle(), kBlue));
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_FILE_END, 1));
  EXPECT_GE(GetTickCount64() - start, 800u) << "twenty pictures at twenty a second";
  const auto end = log_.Events().back();
  EXPECT_EQ(end.value, static_cast<int>(handle));
  EXPECT_NE(end.thread, GetCurrentThreadId());
  EXPECT_EQ(Position(handle), 1);

  // Played again from the start, to a second end.
  ASSERT_EQ(VX_SDK_PlayBackControl(handle, 0, 0, nullptr), VX_OK);
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_FILE_END, 2));
  EXPECT_EQ(VX_SDK_StopPlayback(handle), VX_OK);
  EXPECT_EQ(VX_SDK_StopPlayback(handle), VX_ERR_PLAY_HANDLE);
  EXPECT_EQ(VX_SDK_PlayBackControl(handle, 9, 0, nullptr), -1);
}

TEST_F(VxSdkPlayback, PauseHoldsSeekMovesAndSpeedCodesAreChecked) {
  TestWindow window(160, 120);
  // Five seconds a colour, twenty in all: long enough that a slow machine tells ten times the
  // speed from the file's own rate, and that the pause comes well before the middle.
  const VX_HANDLE handle = Open(Recording({kRed, kGreen, kBlue, kWhite}, 50), window.Handle());
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(VX_SDK_PlayBackControl(handle, 0, 0, nullptr), VX_OK);
  ASSERT_TRUE(WaitUntil([&] { return Position(handle) >= 1; }));
  ASSERT_EQ(VX_SDK_PlayBackControl(handle, 2, 0, nullptr), VX_OK);
  const int held = Position(handle);
  Sleep(1200);  // nothing to wait for: a paused file must not move in that time
  EXPECT_EQ(Position(handle), held);
  EXPECT_LT(held, 10);

  ASSERT_EQ(VX_SDK_PlayBackControl(handle, 5, 50, nullptr), VX_OK);
  EXPECT_EQ(Position(handle), 10);
  ASSERT_EQ(VX_SDK_PlayBackControl(handle, 0, 0, nullptr), VX_OK);
  EXPECT_TRUE(WaitForColour(window.Handle(), kBlue)) << "half way is the third colour";
  EXPECT_EQ(VX_SDK_PlayBackControl(handle, 5, 101, nullptr), VX_ERR_SET_POSITION);
  EXPECT_EQ(VX_SDK_PlayBackControl(handle, 5, -1, nullptr), VX_ERR_SET_POSITION);

  for (int code : {-9, -5, -1, 0, 1, 2, 10}) EXPECT_EQ(VX_SDK_PlayBackControl(handle, 3, code, nullptr), VX_OK) << code;
  for (int code : {-10, 11}) EXPECT_EQ(VX_SDK_PlayBackControl(handle, 3, code, nullptr), VX_ERR_SPEED) << code;
  EXPECT_EQ(VX_SDK_PlayBackControl(handle, 7, 0, nullptr), VX_ERR_NOT_SUPPORTED);
  // At ten times the rest of the file (at most ten seconds) goes by in about one.
  const ULONGLONG fast = GetTickCount64();
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_FILE_END, 1, 30000));
  EXPECT_LT(GetTickCount64() - fast, 8000u);
}

TEST_F(VxSdkPlayback, ASnapshotIsTheShownPictureAndCleanupEndsEveryPlayback) {
  TestWindow window(160, 120), other(160, 120);
  const std::string path = Recording({kGreen, kRed}, 20, 10);
  const VX_HANDLE first = Open(path, window.Handle());
  const VX_HANDLE second = Open(path, other.Handle());
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_TRUE(WaitForColour(window.Handle(), kGreen));
  char bmp[MAX_PATH];
  std::snprintf(bmp, sizeof bmp, "%s", dir_.File("shot.bmp").c_str());
  ASSERT_EQ(VX_SDK_CapturePicture(first, bmp), VX_OK);
  const std::string bitmap = ReadFileBytes(bmp);
  ASSERT_EQ(bitmap.size(), 54u + 160u * 3 * 120);
  const auto* pixel = reinterpret_cast<const uint8_t*>(bitmap.data()) + 54 + (60 * 160 + 80) * 3;
  EXPECT_LT(pixel[2], 60);   // red
  EXPECT_GT(pixel[1], 200);  // green
  EXPECT_LT(pixel[0], 60);   // blue

  ASSERT_EQ(VX_SDK_PlayBackControl(first, 0, 0, nullptr), VX_OK);
  ASSERT_EQ(VX_SDK_PlayBackControl(second, 0, 0, nullptr), VX_OK);
  ASSERT_EQ(VX_SDK_Cleanup(), VX_OK);
  EXPECT_EQ(VX_SDK_PlayBackControl(first, 9, 0, nullptr), -1);
  EXPECT_EQ(VX_SDK_PlayBackControl(second, 0, 0, nullptr), VX_ERR_PLAY_HANDLE);
  EXPECT_EQ(log_.CountOf(VX_EVENT_FILE_END), 0u) << "ended by Cleanup, not by the file";
  ASSERT_EQ(VX_SDK_Init(), VX_OK);
}

TEST_F(VxSdkPlayback, FilesThatAreNoRecordingsDoNotOpen) {
  TestWindow window(160, 120);
  EXPECT_EQ(Open(dir_.File("missing.asf"), window.Handle()), 0u);
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("text.asf"), "RIFF\x10\0\0\0AVI nothing here"));
  EXPECT_EQ(Open(dir_.File("text.asf"), window.Handle()), 0u);
  EXPECT_EQ(Open(Recording({kRed}), reinterpret_cast<HWND>(0x1234)), 0u) << "no such window";
}
