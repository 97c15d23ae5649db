// The dialog against an NVR that cuts, resets or stalls its streams, streams without end, or
// answers late: the operator always learns how a download ended, and the window never waits.
#include "DialogFixture.h"

#include <psapi.h>

using namespace reel_test;
using fakes::FakeNvr;
using testing_support::PumpPending;
using testing_support::WaitFor;
using Fault = FakeNvr::StreamFault;

namespace {

// Gives -1 while the file does not exist, which is below any real size, so a loop waiting for
// growth simply goes on. The two 32-bit halves are joined so that sizes over 4 GB come out right.
long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The memory the process holds for itself (Wine counts it here, not in PrivateUsage).
long long CommittedBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  // The structure's size has to be set before the call, which uses it to tell which layout it is
  // given.
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.PagefileUsage);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// One login and one listed day serve all the cases, so each download also shows that the failure
// before it left window 0 usable.
TEST_F(ReelnestDialog, ADownloadEndsCompleteOrFailedNamingItsFileAndFreesItsWindowEitherWay) {
  // Shortens the read time-out so that the stalled stream is given up within the time the test
  // waits.
  ReadTimeout quick("1000");
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  const char* broken = "the connection to the NVR broke off, was cut inside a frame or stalled";
  struct Case {
    const char* name;
    Fault fault;
    const char* reason;  // null: the download is whole
  };
  const Case cases[] = {
      {"clean close inside a frame", Fault::kCloseMidFrame, broken},
      {"reset inside a frame", Fault::kResetMidFrame, broken},
      {"stall inside a frame", Fault::kStallMidFrame, broken},
      {"frame longer than any stream's", Fault::kOversizedFrame, broken},
      {"clean close after a whole frame, early", Fault::kCloseAtFrameEnd,
       "the NVR sent fewer bytes than the recording holds"},
      {"nothing wrong", Fault::kNone, nullptr},
  };
  const std::string stream = nvr.StreamBytes();
  // The offset where frame 10 starts. The fault strikes at that frame, so everything before this
  // offset must have arrived whole.
  const size_t faultAt = nvr.VideoFrameOffsets()[10];
  int number = 0;
  for (const Case& c : cases) {
    nvr.SetStreamFault(c.fault, 10);
    const std::string target = work.File("saved" + std::to_string(number++) + ".h264");
    // An older file under the target name shows whether a failed download touches it. Only the
    // whole download may replace it.
    testing_support::WriteFileBytes(target, "an older file");
    DownloadTo(target);
    const std::string outcome = DownloadOutcome();
    EXPECT_FALSE(dialog->IsDownloading(0)) << c.name;
    if (!c.reason) {
      EXPECT_EQ(outcome, "Download complete: " + target);
      EXPECT_EQ(testing_support::ReadFileBytes(target), stream);
      EXPECT_FALSE(Exists(target + ".partial"));
      continue;
    }
    EXPECT_EQ(outcome.rfind("Download failed: " + target + " - " + c.reason + "; what arrived", 0), 0u)
        << c.name << ": " << outcome;
    // Nothing passes for the recording: the older file stands, what came lies beside it.
    EXPECT_EQ(testing_support::ReadFileBytes(target), "an older file") << c.name;
    const std::string partial = testing_support::ReadFileBytes(target + ".partial");
    // A broken stream must keep at least the frames before the fault but never reach the full
    // length. Only those first bytes are compared, as what follows them differs with the kind of
    // fault.
    EXPECT_GE(partial.size(), faultAt) << c.name;
    EXPECT_LT(partial.size(), stream.size()) << c.name;
    EXPECT_EQ(partial.substr(0, faultAt), stream.substr(0, faultAt)) << c.name;
  }
}

// The stream has no end of its own, so the test decides when to stop: first it lets the file grow
// with the dialog's thread blocked, then it cancels with the Stop button and checks the message
// and the files.
TEST_F(ReelnestDialog, AnEndlessDownloadIsWrittenWhileTheWindowIsBusyWithoutPilingUpAndStopCancelsIt) {
  FakeNvr::StreamShape endless;
  endless.endless = true;
  nvr.SetStreamShape(endless);
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  const std::string target = work.File("endless.h264");
  const std::string partial = target + ".partial";
  DownloadTo(target);
  // The download must be open before the loop below, which sleeps and does not let the dialog
  // handle messages.
  ASSERT_TRUE(WaitFor([&] { return dialog->DownloadHandle(0) != 0; }, kWaitMs));

  // The dialog's thread handles no message meanwhile; the bytes reach the disk all the same,
  // and memory does not grow with them.
  const long long before = CommittedBytes();
  // 128 MiB, four times the 32 MiB by which memory may grow below. A job that kept its bytes in
  // memory would go well past that limit.
  const long long enough = 128ll << 20;
  // The unsigned difference of two tick counts stays right even when the counter wraps to 0 in
  // between.
  const DWORD start = GetTickCount();
  while (FileSize(partial) < enough && GetTickCount() - start < 60000) Sleep(50);
  ASSERT_GE(FileSize(partial), enough);
  EXPECT_LT(CommittedBytes() - before, 32ll << 20);

  Click(IDC_STOP);
  const std::string outcome = DownloadOutcome();
  EXPECT_EQ(outcome.rfind("Download failed: " + target + " - stopped by the operator; what arrived", 0), 0u)
      << outcome;
  // No file stood under the target name beforehand, so a stopped download must not create one.
  EXPECT_FALSE(Exists(target));
  EXPECT_GE(FileSize(partial), enough);
  EXPECT_TRUE(WaitFor([&] { return nvr.OpenConnections() == 1; }, kWaitMs));  // the control connection
}

// Nobody presses Stop here: the stream stalls at frame 3, and the read time-out alone must clear
// the play handle, return the window to state 0 and drop the stream's connection.
TEST_F(ReelnestDialog, AStalledPlaybackGivesItsWindowBackAfterTheReadTimeOut) {
  ReadTimeout quick("1000");
  nvr.SetStreamFault(Fault::kStallMidFrame, 3);
  LogIn();
  QueryDay();
  PlayRow(0);
  ASSERT_TRUE(WaitFor([&] { return dialog->PlayHandle(0) == 0; }, kWaitMs));
  EXPECT_EQ(dialog->Window(0).m_state, 0);
  EXPECT_TRUE(WaitFor([&] { return nvr.OpenConnections() == 1; }, kWaitMs));
}

TEST_F(ReelnestDialog, LoginAndOpeningWaitOffTheWindowWhileTheStatusLineSaysConnecting) {
  // Replies are held before the login starts, so the checks below see it in its unfinished state
  // however fast the machine is.
  nvr.HoldReplies(true);
  DWORD start = GetTickCount();
  ASSERT_TRUE(dialog->Login("127.0.0.1", nvr.Port(), "admin", "907135"));
  // Login only starts the work. With the reply still held back, returning within 2 seconds shows
  // that it did not wait for it.
  EXPECT_LT(GetTickCount() - start, 2000u);
  EXPECT_TRUE(dialog->IsLoggingIn());
  EXPECT_EQ(testing_support::GetText(Item(IDC_LOGIN_STATUS)), "Connecting to 127.0.0.1...");
  nvr.HoldReplies(false);
  // The login alone is not enough: the device list must also have filled the box before QueryDay
  // uses it.
  ASSERT_TRUE(WaitFor([&] {
    return dialog->IsLoggedIn() && SendMessageW(Item(IDC_DEVICE_BOX), CB_GETCOUNT, 0, 0) == 2;
  }, kWaitMs));
  EXPECT_EQ(testing_support::GetText(Item(IDC_LOGIN_STATUS)), "Logged in:127.0.0.1");
  QueryDay();

  nvr.HoldReplies(true);
  SelectRecordRow(0);
  start = GetTickCount();
  Click(IDC_PLAY);
  EXPECT_LT(GetTickCount() - start, 2000u);
  EXPECT_TRUE(dialog->IsOpening(0));
  // The window is in state 2 while its open runs, and Stop puts it back to 0 without waiting for
  // the reply.
  EXPECT_EQ(dialog->Window(0).m_state, 2);
  EXPECT_EQ(testing_support::GetText(Item(IDC_LOGIN_STATUS)), "Logged in:127.0.0.1 (connecting...)");
  // Stop gives the window up while its open runs; what the open brings later is closed at once.
  Click(IDC_STOP);
  EXPECT_FALSE(dialog->IsOpening(0));
  EXPECT_EQ(dialog->Window(0).m_state, 0);
  nvr.HoldReplies(false);
  // The status line drops "(connecting...)" only when the abandoned open has finished, though the
  // window was given up earlier. Checking the play handle before this point would prove nothing
  // about the late result.
  ASSERT_TRUE(WaitFor([&] { return testing_support::GetText(Item(IDC_LOGIN_STATUS)) == "Logged in:127.0.0.1"; },
                      kWaitMs));
  EXPECT_EQ(dialog->PlayHandle(0), 0u);
  EXPECT_TRUE(WaitFor([&] { return nvr.OpenConnections() == 1; }, kWaitMs));
}

TEST_F(ReelnestDialog, ALoginGoodOrBadFreesWhatThePreviousOneHeld) {
  // The pause between frames keeps the playback and the download running until the second login
  // cuts them off.
  nvr.SetFramePauseMs(100);
  LogIn();
  QueryDay();
  PlayRow(0);
  const std::string target = work.File("held.h264");
  DownloadTo(target);
  ASSERT_TRUE(WaitFor([&] { return dialog->DownloadHandle(0) != 0; }, kWaitMs));
  // Kept now because the next login changes the dialog's handle, and the journal is searched for
  // this one.
  const uint32_t old = dialog->LoginHandle();

  // True means only that the attempt began. The wrong password shows later, when IsLoggingIn turns
  // false and IsLoggedIn is false too.
  ASSERT_TRUE(dialog->Login("127.0.0.1", nvr.Port(), "admin", "wrong"));
  ASSERT_TRUE(WaitFor([&] { return !dialog->IsLoggingIn(); }, kWaitMs));
  EXPECT_FALSE(dialog->IsLoggedIn());
  for (int i = 0; i < CReelnestDlg::kWindows; ++i) {
    EXPECT_EQ(dialog->PlayHandle(i), 0u) << i;
    EXPECT_EQ(dialog->Window(i).m_state, 0) << i;
    EXPECT_FALSE(dialog->IsDownloading(i)) << i;
  }
  EXPECT_NE(Boxes().find("Download failed: " + target + " - the login it belonged to ended"), std::string::npos)
      << Boxes();
  EXPECT_NE(Journal().find("Replaycall_Logout(" + std::to_string(old) + ")=0"), std::string::npos);
  // No connection may remain, not even a control connection: the old login was logged out and the
  // new one was refused.
  EXPECT_TRUE(WaitFor([&] { return nvr.OpenConnections() == 0; }, kWaitMs));
}
