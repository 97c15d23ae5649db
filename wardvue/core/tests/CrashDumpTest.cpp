// After a crash: the minidump in the current folder, and the restart helper started from the
// program folder, which restarts the client, but not twice within a minute.
#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>
#include <string>

#include "support/ProgramDriver.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ThisProgramFolder;
using testing_support::TempDir;
using testing_support::WaitUntil;
using testing_support::WriteFileBytes;

class CrashDump : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"Wardboot.exe", "Panelkit.dll", "Switchyard.dll", "WvMfc.dll"}) {
      ASSERT_TRUE(CopyFileA((ThisProgramFolder() + file).c_str(), dir_.File(file).c_str(), FALSE)) << file;
    }
    // The crashing program, and the client the helper restarts (which starts well).
    for (const char* file : {"Crasher.exe", "Wardvue.exe"}) {
      ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "wardvue_crash_sample.exe").c_str(), dir_.File(file).c_str(), FALSE));
    }
  }

  // Runs a program of the folder with the folder as current folder and waits for its end
  // (writing a dump takes Wine several seconds of CPU, minutes on a busy machine); its id.
  DWORD Run(const char* program, const char* arguments) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string command = "\"" + dir_.File(program) + "\" " + arguments;
    EXPECT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir_.Path().c_str(),
                               &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 240000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
  }

  bool LogHolds(const std::string& text) {
    return WaitUntil([&] { return ReadFileBytes(dir_.File("Wardboot.log")).find(text) != std::string::npos; },
                     std::chrono::seconds(180));
  }

  TempDir dir_;
};

TEST_F(CrashDump, TheDumpIsWrittenAndTheClientStartedAgain) {
  const DWORD crashed = Run("Crasher.exe", "crash");
  EXPECT_EQ(ReadFileBytes(dir_.File("Wardvue.exe.dmp")).substr(0, 4), "MDMP");
  EXPECT_TRUE(LogHolds(" started-after " + std::to_string(crashed) + "\r\n")) << ReadFileBytes(dir_.File("Wardboot.log"));
  EXPECT_TRUE(LogHolds(" restarted ")) << ReadFileBytes(dir_.File("Wardboot.log"));
  EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesA(dir_.File("ran.txt").c_str()) != INVALID_FILE_ATTRIBUTES; },
                        std::chrono::seconds(180)));
}

TEST_F(CrashDump, NoSecondRestartWithinTheGap) {
  // A program can take a minute to start on a busy machine: the gap is an hour here.
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardboot.ini"), "[Restart]\r\nMinSeconds=3600\r\n"));
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardboot.log"),
                             std::to_string(static_cast<long long>(std::time(nullptr))) + " restarted 4242\r\n"));
  Run("Wardboot.exe", "");
  EXPECT_TRUE(LogHolds(" too-soon-since ")) << ReadFileBytes(dir_.File("Wardboot.log"));
  EXPECT_EQ(GetFileAttributesA(dir_.File("ran.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
