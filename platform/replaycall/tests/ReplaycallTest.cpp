/*
 * Drives the Replaycall library through its public calls against a fake server on the local
 * machine and checks both what the server received and what the callbacks delivered. The fixture
 * sets up the library, the server and a CallbackLog; a test logs in, opens a stream, sets its
 * callbacks and then starts it. Results arrive on other threads, so tests wait for a condition
 * with an upper bound rather than sleeping a fixed time. Faults, pauses and error statuses set on
 * the fake server steer the failure cases and must be in place before the request they are meant
 * for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>

#include "ReplaycallSupport.h"
#include "nvr/FakeNvr.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

using fakes::FakeNvr;

namespace {

// An upper bound for waits, not a delay: a wait returns as soon as its condition holds.
constexpr long kWaitMs = 20000;

class ReplaycallTest : public ::testing::Test {
 protected:
  // Clearing the journal leaves only the calls of the test at hand in it.
  void SetUp() override {
    ASSERT_TRUE(nvr.Ok());
    Replaycall_TestClearJournal();
  }
  // Runs before the fixture's members are destroyed, so the logout ends the streams while log,
  // which their callbacks write to, still exists. A test that logs out itself sets login to 0 to
  // skip this.
  void TearDown() override {
    if (login) Replaycall_Logout(login);
  }

  // A failed ASSERT here leaves this helper but not the calling test, which goes on with login as
  // it is.
  void LogIn(const char* user = "admin", const char* password = "907135") {
    ASSERT_EQ(Replaycall_Login(&login, "127.0.0.1", nvr.Port(), user, password, nullptr), RC_OK);
    ASSERT_NE(login, 0u);
  }

  // Opens by name without starting the playback, so a test can still set rate or mute. The state
  // callback is in place before the start, so even an early end is recorded.
  uint32_t OpenPlay(HWND window) {
    uint32_t handle = 0;
    // An array rather than a pointer, so that sizeof path - 1 is the length of the text without
    // its terminator.
    const char path[] = "C:/MediaRecord/127.0.0.1_9000_1/20130731/N080000.264";
    EXPECT_EQ(Replaycall_OpenByName(&handle, login, RC_OPEN_PLAY, window, path, sizeof path - 1), RC_OK);
    EXPECT_EQ(Replaycall_SetStateCallBack(handle, &CallbackLog::OnState, &log), RC_OK);
    return handle;
  }

  int VideoFrames(uint32_t handle) {
    // Stays -1 if the call writes no count, which keeps a failed call apart from a stream that has
    // shown 0 frames.
    int video = -1;
    Replaycall_TestFrameCounts(handle, &video, nullptr, nullptr);
    return video;
  }

  // Members are destroyed in reverse order, so the library, declared first, is cleaned up after
  // the log and the server are gone.
  LibraryScope library;
  FakeNvr nvr;
  CallbackLog log;
  uint32_t login = 0;
};

// Callbacks that stay inside until the test lets them go.
struct HeldCallback {
  HeldCallback() = default;
  ~HeldCallback() {
    SetEvent(release);
    CloseHandle(entered);
    CloseHandle(release);
  }
  static void Hold(void* user) {
    auto* held = static_cast<HeldCallback*>(user);
    // Counted before entered is set, so a test that has seen entered finds this call in the count.
    ++held->calls;
    SetEvent(held->entered);
    WaitForSingleObject(held->release, INFINITE);
  }
  static int __stdcall OnDownload(uint32_t, const void*, uint32_t, void* user) {
    Hold(user);
    return 0;
  }
  static int __stdcall OnList(uint32_t, const void*, uint32_t, void* user) {
    Hold(user);
    return 0;
  }

  // Both events are manual-reset: once release is set it stays set, so a later call would pass
  // straight through and still be counted.
  HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> calls{0};
};

bool HasRequest(const FakeNvr& nvr, uint32_t command) {
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command == command) return true;
  }
  return false;
}

}  // namespace

TEST_F(ReplaycallTest, LoginSendsPreambleHeaderAndPaddedAccountInOnePieceAndMasksThePassword) {
  LogIn();
  ASSERT_TRUE(nvr.WaitForRequest([](const FakeNvr::Request& r) { return r.header.command == PB_CMD_LOGIN; }, kWaitMs));
  const std::string bytes = nvr.Received(1);
  // The preamble ends at the first empty line; skipping its 4 bytes leaves the binary request.
  const size_t end = bytes.find("\r\n\r\n");
  ASSERT_NE(end, std::string::npos);
  const std::string request = bytes.substr(end + 4);
  // The header is five 32-bit fields, 20 bytes, and the account is two fields of 32 bytes: the
  // user at offset 20, the password at 52.
  ASSERT_EQ(request.size(), 20u + 64u);
  PlaybackPacketHeader header;
  std::memcpy(&header, request.data(), sizeof header);
  EXPECT_EQ(header.command, 1u);
  EXPECT_EQ(header.reserved, 0u);
  EXPECT_EQ(header.argument, 0u);
  EXPECT_EQ(header.argument2, 0u);
  EXPECT_EQ(header.length, 64u);
  EXPECT_EQ(request.substr(20, 32), std::string("admin") + std::string(27, '\0'));
  EXPECT_EQ(request.substr(52, 32), std::string("907135") + std::string(26, '\0'));

  const std::string journal = Journal();
  // Finding the login call first proves the journal was written, so the missing password below is
  // not just an empty journal.
  EXPECT_NE(journal.find("Replaycall_Login(\"127.0.0.1\""), std::string::npos) << journal;
  EXPECT_EQ(journal.find("907135"), std::string::npos) << journal;
}

TEST_F(ReplaycallTest, RefusedOrUnreachableLoginsGiveNoHandle) {
  nvr.SetAccount("admin", "other");
  EXPECT_EQ(Replaycall_Login(&login, "127.0.0.1", nvr.Port(), "admin", "907135", nullptr), RC_ERR_REFUSED);
  EXPECT_EQ(login, 0u);

  EXPECT_EQ(Replaycall_Login(&login, "127.0.0.1", 1, "admin", "907135", nullptr), RC_ERR_CONNECT);
  // A host name in place of a numeric address is an argument error, told apart from a connection
  // that fails.
  EXPECT_EQ(Replaycall_Login(&login, "nvr.example", 9000, "admin", "907135", nullptr), RC_ERR_ARGUMENT);
  EXPECT_EQ(login, 0u);
}

TEST_F(ReplaycallTest, ListsArriveInPiecesOfAtMost64WholeEntriesAndAnErrorGivesNone) {
  std::vector<RecordFileEntry> records;
  // 130 records make pieces of 64, 64 and 2 entries, hence three callbacks.
  for (int i = 0; i < 130; ++i) records.push_back(nvr.MakeRecord("C:/r/" + std::to_string(i) + ".264", 1, 8));
  nvr.SetRecords(records);
  nvr.SetDevices({"127.0.0.1:9000-C1", "127.0.0.1:9000-C2"});
  LogIn();
  Replaycall_SetRecListCallBack(login, &CallbackLog::OnList, &log);
  RecordQuery query{};
  ASSERT_EQ(Replaycall_Query(login, &query), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return log.lists.size() == 3; }, kWaitMs));
  EXPECT_EQ(log.lists[0].size(), 64 * sizeof(RecordFileEntry));
  EXPECT_EQ(log.lists[1].size(), 64 * sizeof(RecordFileEntry));
  ASSERT_EQ(log.lists[2].size(), 2 * sizeof(RecordFileEntry));
  RecordFileEntry last;
  // Skips one entry to read the second of the last piece, which is record 64 + 64 + 1 = 129, the
  // last one made.
  std::memcpy(&last, log.lists[2].data() + sizeof last, sizeof last);
  EXPECT_STREQ(last.path, "C:/r/129.264");

  // An error status carries no entries; the next reply is read in step.
  nvr.SetQueryStatus(PB_ERR_BAD_ARG);
  ASSERT_EQ(Replaycall_Query(login, &query), RC_OK);
  Replaycall_SetDevListCallBack(login, &CallbackLog::OnList, &log);
  ASSERT_EQ(Replaycall_GetDevList(login), RC_OK);
  // Both list kinds go to the same log. Three pieces came before, so a fourth that holds devices
  // shows that the refused query called nothing.
  ASSERT_TRUE(log.WaitFor([&] { return log.lists.size() == 4; }, kWaitMs));
  ASSERT_EQ(log.lists[3].size(), 2 * sizeof(PlaybackDeviceEntry));
  // Steps over the first entry of 36 bytes, then 4 bytes into the second, where its name begins.
  EXPECT_STREQ(log.lists[3].data() + 36 + 4, "127.0.0.1:9000-C2");
}

TEST_F(ReplaycallTest, QuietSessionSendsKeepalivesWithoutPayload) {
  LogIn();
  const DWORD start = GetTickCount();
  ASSERT_TRUE(nvr.WaitForRequest(
      [](const FakeNvr::Request& r) {
        // A keepalive is recognised by exclusion: none of the commands that a login or a list
        // sends, and no payload.
        return r.header.command != PB_CMD_LOGIN && r.header.command != PB_CMD_DEVICE_LIST &&
               r.header.command != PB_CMD_RECORD_QUERY && r.header.length == 0;
      },
      kWaitMs));
  EXPECT_LT(GetTickCount() - start, 9000u);
}

TEST_F(ReplaycallTest, PlaybackIsPacedByFrameTimesAndRateCodeThreeHalvesIt) {
  FakeNvr::StreamShape shape;
  shape.videoFrames = 100;  // 4 s at the frames' own pace
  nvr.SetStreamShape(shape);
  LogIn();
  testing_support::TestWindow window(352, 288);
  const uint32_t handle = OpenPlay(window.Handle());
  // Code 3 doubles the speed, so 100 frames 40 ms apart take about 2 s instead of 4; the lower
  // bound below leaves a little slack.
  ASSERT_EQ(Replaycall_SetRate(handle, 3), RC_OK);
  const DWORD start = GetTickCount();
  ASSERT_EQ(Replaycall_Play(handle), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return !log.states.empty(); }, kWaitMs));
  // The tick was taken inside the callback, so a late wake-up of this thread does not lengthen the
  // measured time.
  const DWORD elapsed = log.stateTick - start;
  EXPECT_EQ(log.states, std::vector<int>{RC_STATE_ENDED});
  EXPECT_EQ(VideoFrames(handle), 100);
  EXPECT_GE(elapsed, 1900u);
  EXPECT_LT(elapsed, 3800u);  // well short of the 4 s the frames span
  EXPECT_EQ(Replaycall_Close(handle), RC_OK);
  EXPECT_EQ(Replaycall_Play(handle), RC_ERR_HANDLE);
}

TEST_F(ReplaycallTest, StepShowsExactlyOneMoreFrameThatLooksDifferentAndPlayResumes) {
  LogIn();
  testing_support::TestWindow window(352, 288);
  const uint32_t handle = OpenPlay(window.Handle());
  // A step on a stream that was never played starts it and shows one frame.
  ASSERT_EQ(Replaycall_OneByOne(handle), RC_OK);
  ASSERT_TRUE(testing_support::WaitFor([&] { return VideoFrames(handle) == 1; }, kWaitMs));
  const auto first = testing_support::CaptureWindow(window.Handle());
  ASSERT_EQ(Replaycall_OneByOne(handle), RC_OK);
  ASSERT_TRUE(testing_support::WaitFor([&] { return VideoFrames(handle) == 2; }, kWaitMs));
  Sleep(300);  // a paused playback must not run on
  EXPECT_EQ(VideoFrames(handle), 2);
  const auto second = testing_support::CaptureWindow(window.Handle());
  int differing = 0;
  // Each comparison adds 0 or 1. More than half must differ, so a window that kept showing the
  // first frame fails.
  for (size_t i = 0; i < first.pixels.size() && i < second.pixels.size(); ++i) differing += first.pixels[i] != second.pixels[i];
  EXPECT_GT(differing, static_cast<int>(first.pixels.size() / 2));

  ASSERT_EQ(Replaycall_Play(handle), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return !log.states.empty(); }, kWaitMs));
  EXPECT_EQ(log.states[0], RC_STATE_ENDED);
  Replaycall_Close(handle);
}

TEST_F(ReplaycallTest, MuteDecidesWhetherSoundIsPlayedOrDropped) {
  LogIn();
  // The muted round makes no SetMute call and so checks that a stream starts muted; the second
  // round turns sound on.
  for (int mute : {1, 0}) {
    const uint32_t handle = OpenPlay(nullptr);
    if (mute == 0) Replaycall_SetMute(handle, 0, 0);
    Replaycall_SetRate(handle, 15);
    Replaycall_Play(handle);
    // The log is shared by both rounds, so the second waits for a total of two states.
    ASSERT_TRUE(log.WaitFor([&] { return log.states.size() == static_cast<size_t>(mute == 1 ? 1 : 2); }, kWaitMs));
    int played = -1, dropped = -1;
    Replaycall_TestFrameCounts(handle, nullptr, &played, &dropped);
    // The fake stream holds 10 sound frames, and each must land in exactly one of the two counts.
    EXPECT_EQ(played, mute ? 0 : 10) << "mute " << mute;
    EXPECT_EQ(dropped, mute ? 10 : 0) << "mute " << mute;
    Replaycall_Close(handle);
  }
}

TEST_F(ReplaycallTest, BrokenStreamsAndFramesLongerThanAnyStreamMayHoldFail) {
  LogIn();
  for (FakeNvr::StreamFault fault : {FakeNvr::StreamFault::kCloseMidFrame, FakeNvr::StreamFault::kOversizedFrame}) {
    // The fault strikes after 3 good video frames, which must still be shown before the failure is
    // reported.
    nvr.SetStreamFault(fault, 3);
    {
      // Without clearing, the second round would take the first round's state for its own. The
      // lock is needed because callbacks write the list on another thread.
      std::lock_guard<std::mutex> hold(log.lock_);
      log.states.clear();
    }
    const uint32_t handle = OpenPlay(nullptr);
    Replaycall_Play(handle);
    ASSERT_TRUE(log.WaitFor([&] { return !log.states.empty(); }, kWaitMs));
    EXPECT_EQ(log.states, std::vector<int>{RC_STATE_FAILED});
    EXPECT_EQ(VideoFrames(handle), 3);
    Replaycall_Close(handle);
  }

  nvr.SetOpenStatus(PB_ERR_NO_STREAM_SLOT);
  uint32_t handle = 0;
  EXPECT_EQ(Replaycall_OpenByName(&handle, login, RC_OPEN_PLAY, nullptr, "C:/x.264", 8), RC_ERR_REFUSED);
  EXPECT_EQ(handle, 0u);
}

TEST_F(ReplaycallTest, SeekSendsCommandNineWithTheStreamIdAndPercentClamped) {
  // Slows the server down so that the stream is still being sent when the seek reaches it.
  nvr.SetFramePauseMs(20);
  LogIn();
  const uint32_t handle = OpenPlay(nullptr);
  Replaycall_Play(handle);
  ASSERT_EQ(Replaycall_SetPlayPos(handle, 100), RC_OK);
  ASSERT_TRUE(nvr.WaitForRequest([](const FakeNvr::Request& r) { return r.header.command == PB_CMD_SEEK; }, kWaitMs));
  uint32_t streamId = 0;
  for (const FakeNvr::Request& request : nvr.Requests()) {
    // Stays 0 until the play request is seen, so a seek that came before the play would fail the
    // comparison below.
    if (request.header.command == PB_CMD_PLAY) streamId = 1;  // the fake numbers streams from 1
    if (request.header.command != PB_CMD_SEEK) continue;
    EXPECT_EQ(request.header.argument, 99u);
    EXPECT_EQ(request.header.argument2, streamId);
    EXPECT_EQ(request.header.length, 0u);
  }
  // The stream went on from 99 %: it ends long before its 50 frames could have played.
  ASSERT_TRUE(log.WaitFor([&] { return !log.states.empty(); }, kWaitMs));
  EXPECT_LT(VideoFrames(handle), 20);
  Replaycall_Close(handle);
}

TEST_F(ReplaycallTest, DownloadHandsOnTheStreamByteForByteThenALengthOfZero) {
  LogIn();
  uint32_t handle = 0;
  const char path[] = "C:/MediaRecord/a.264";
  ASSERT_EQ(Replaycall_OpenByName(&handle, login, RC_OPEN_DOWNLOAD, nullptr, path, 200), RC_OK);
  // Setting this callback is what starts a download; there is no separate start call, and Play is
  // refused below.
  ASSERT_EQ(Replaycall_SetDownLoadCallBack(handle, &CallbackLog::OnDownload, &log), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return log.downloadEnded; }, kWaitMs));
  // Compared with the server's raw stream, so headers and sound must come through as well as
  // video.
  EXPECT_EQ(log.downloaded, nvr.StreamBytes());
  EXPECT_EQ(Replaycall_Play(handle), RC_ERR_STATE);
  Replaycall_Close(handle);

  // The path went out as far as its text goes, though the caller named a longer length.
  bool found = false;
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command != PB_CMD_DOWNLOAD) continue;
    found = true;
    EXPECT_EQ(request.header.argument, static_cast<uint32_t>(PB_OPEN_BY_NAME));
    EXPECT_EQ(request.payload, path);
  }
  EXPECT_TRUE(found);
}

TEST_F(ReplaycallTest, OpenByTimeSendsTheQueryAndSnapshotWritesA24BitBitmap) {
  LogIn();
  // Zeroed, so that the bytes no line below sets are known too; the whole struct is compared with
  // the payload at the end.
  RecordQuery query{};
  query.deviceIndex = 1;
  std::strcpy(query.deviceName, "127.0.0.1:9000-C1");
  query.year = 2013;
  query.month = 7;
  query.day = 31;
  query.windowEnd = 86399;
  uint32_t handle = 0;
  ASSERT_EQ(Replaycall_OpenByTime(&handle, login, RC_OPEN_PLAY, nullptr, &query), RC_OK);
  testing_support::TempDir dir;
  const std::string file = dir.File("snap.bmp");
  EXPECT_EQ(Replaycall_SnapBMP(handle, file.c_str()), RC_ERR_SNAPSHOT);  // nothing shown yet
  Replaycall_OneByOne(handle);
  ASSERT_TRUE(testing_support::WaitFor([&] { return VideoFrames(handle) == 1; }, kWaitMs));
  ASSERT_EQ(Replaycall_SnapBMP(handle, file.c_str()), RC_OK);
  std::ifstream in(file, std::ios::binary);
  std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A bitmap's two headers take 14 + 40 = 54 bytes, so a larger file holds pixels too. The bits
  // per pixel stand at offset 28.
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
  Replaycall_Close(handle);

  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command != PB_CMD_PLAY) continue;
    EXPECT_EQ(request.header.argument, static_cast<uint32_t>(PB_OPEN_BY_TIME));
    EXPECT_EQ(request.payload, std::string(reinterpret_cast<const char*>(&query), sizeof query));
  }
}

TEST_F(ReplaycallTest, LogoutEndsTheLoginsStreamsAndCloseReturnsPromptly) {
  // Spreads the frames out so that the stream is still running when the logout comes.
  nvr.SetFramePauseMs(50);
  LogIn();
  const uint32_t handle = OpenPlay(nullptr);
  Replaycall_Play(handle);
  // Two frames shown prove that the stream's thread is at work, so the logout has something to
  // end.
  ASSERT_TRUE(testing_support::WaitFor([&] { return VideoFrames(handle) >= 2; }, kWaitMs));
  const DWORD start = GetTickCount();
  EXPECT_EQ(Replaycall_Logout(login), RC_OK);
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_EQ(Replaycall_Logout(login), RC_ERR_HANDLE);
  login = 0;
  // The logout ended the stream but left its handle, which the caller still has to close.
  EXPECT_EQ(Replaycall_Close(handle), RC_OK);
  EXPECT_TRUE(testing_support::WaitFor([&] { return nvr.OpenConnections() == 0; }, kWaitMs));
  EXPECT_FALSE(HasRequest(nvr, PB_CMD_SEEK));
}

TEST_F(ReplaycallTest, ADownloadEndsWholeOnlyWhenTheServerClosesRightAfterAWholeRecord) {
  // Must be set before the login and the opens to count for them; it cuts the stall case from 15 s
  // to 1 s.
  ReadTimeout quick("1000");
  LogIn();
  using Fault = FakeNvr::StreamFault;
  struct Case {
    const char* name;
    Fault fault;
    int state;
  };
  const Case cases[] = {
      {"normal end", Fault::kNone, RC_STATE_ENDED},
      {"clean close inside a frame", Fault::kCloseMidFrame, RC_STATE_FAILED},
      {"reset inside a frame", Fault::kResetMidFrame, RC_STATE_FAILED},
      {"stall inside a frame", Fault::kStallMidFrame, RC_STATE_FAILED},
      {"frame longer than any stream's", Fault::kOversizedFrame, RC_STATE_FAILED},
  };
  const std::string stream = nvr.StreamBytes();
  // Frame index 10 is where the faults below strike, so the bytes before this offset are sound in
  // each case.
  const size_t faultAt = nvr.VideoFrameOffsets()[10];
  for (const Case& c : cases) {
    nvr.SetStreamFault(c.fault, 10);
    // A fresh log for each case; the Close at the end of the round comes before it is destroyed.
    CallbackLog caseLog;
    uint32_t handle = 0;
    ASSERT_EQ(Replaycall_OpenByName(&handle, login, RC_OPEN_DOWNLOAD, nullptr, "C:/a.264", 8), RC_OK) << c.name;
    // Set before the download callback, because that one starts the thread and a state could
    // otherwise come too early to be seen.
    ASSERT_EQ(Replaycall_SetStateCallBack(handle, &CallbackLog::OnState, &caseLog), RC_OK);
    ASSERT_EQ(Replaycall_SetDownLoadCallBack(handle, &CallbackLog::OnDownload, &caseLog), RC_OK);
    ASSERT_TRUE(caseLog.WaitFor([&] { return caseLog.downloadEnded; }, kWaitMs)) << c.name;
    EXPECT_EQ(caseLog.states, std::vector<int>{c.state}) << c.name;
    EXPECT_EQ(caseLog.statesAtDownloadEnd, 1u) << c.name << ": the state comes before the end";
    // Every byte that came was handed on: the whole stream, or up to half of the frame at fault.
    if (c.fault == Fault::kNone) {
      EXPECT_EQ(caseLog.downloaded, stream);
    } else {
      // The size must lie between the starts of frames 10 and 11: part of the faulty frame came
      // and was handed on, but not all of it.
      EXPECT_GT(caseLog.downloaded.size(), faultAt) << c.name;
      EXPECT_LT(caseLog.downloaded.size(), nvr.VideoFrameOffsets()[11]) << c.name;
      EXPECT_EQ(caseLog.downloaded.substr(0, faultAt), stream.substr(0, faultAt)) << c.name;
    }
    EXPECT_EQ(Replaycall_Close(handle), RC_OK);
  }
}

TEST_F(ReplaycallTest, AStalledPlaybackReportsABrokenStreamAfterTheReadTimeOutOf15Seconds) {
  nvr.SetStreamFault(FakeNvr::StreamFault::kStallMidFrame, 3);
  LogIn();
  const uint32_t handle = OpenPlay(nullptr);
  ASSERT_EQ(Replaycall_Play(handle), RC_OK);
  ASSERT_TRUE(testing_support::WaitFor([&] { return VideoFrames(handle) == 3; }, kWaitMs));
  // Taken once the third frame is seen, a little after the server fell silent, so the lower bound
  // is 14.5 s rather than 15.
  const DWORD stalled = GetTickCount();
  // The usual 20 s would leave little room above a time-out of 15 s, so this wait is longer.
  ASSERT_TRUE(log.WaitFor([&] { return !log.states.empty(); }, 40000));
  EXPECT_EQ(log.states, std::vector<int>{RC_STATE_FAILED});
  EXPECT_GE(log.stateTick - stalled, 14500u);
  EXPECT_LT(log.stateTick - stalled, 30000u);
  EXPECT_EQ(Replaycall_Close(handle), RC_OK);
}

TEST_F(ReplaycallTest, AnEndThatCannotWaitOutACallbackSaysSoAndNoCallbackStartsAfterIt) {
  std::vector<RecordFileEntry> records;
  for (int i = 0; i < 130; ++i) records.push_back(nvr.MakeRecord("C:/r/" + std::to_string(i) + ".264", 1, 8));
  nvr.SetRecords(records);
  LogIn();

  // A download's callback held inside: Close waits its bound, frees the handle and says so.
  HeldCallback download;
  uint32_t handle = 0;
  ASSERT_EQ(Replaycall_OpenByName(&handle, login, RC_OPEN_DOWNLOAD, nullptr, "C:/a.264", 8), RC_OK);
  ASSERT_EQ(Replaycall_SetDownLoadCallBack(handle, &HeldCallback::OnDownload, &download), RC_OK);
  // Close must find the thread already inside the callback; called sooner, it could shut the gate
  // before the callback began.
  ASSERT_EQ(WaitForSingleObject(download.entered, kWaitMs), WAIT_OBJECT_0);
  DWORD start = GetTickCount();
  EXPECT_EQ(Replaycall_Close(handle), RC_ERR_WAIT);
  // The gate waits 3000 ms for a callback; the bound here is lower to allow for the coarse tick
  // count.
  EXPECT_GE(GetTickCount() - start, 2500u);
  EXPECT_LT(GetTickCount() - start, 10000u);
  // The handle is gone even though the first Close reported RC_ERR_WAIT, so a caller must not try
  // again with it.
  EXPECT_EQ(Replaycall_Close(handle), RC_ERR_HANDLE);
  SetEvent(download.release);

  // A list callback held inside: Logout the same; the two later pieces of the list never come.
  HeldCallback list;
  Replaycall_SetRecListCallBack(login, &HeldCallback::OnList, &list);
  RecordQuery query{};
  ASSERT_EQ(Replaycall_Query(login, &query), RC_OK);
  // The first of three pieces (64, 64 and 2 entries) is now held, with two still to be handed on.
  ASSERT_EQ(WaitForSingleObject(list.entered, kWaitMs), WAIT_OBJECT_0);
  start = GetTickCount();
  EXPECT_EQ(Replaycall_Logout(login), RC_ERR_WAIT);
  EXPECT_LT(GetTickCount() - start, 10000u);
  login = 0;
  SetEvent(list.release);

  // Both threads end once let go, closing their connections, having called nothing more.
  EXPECT_TRUE(testing_support::WaitFor([&] { return nvr.OpenConnections() == 0; }, kWaitMs));
  // Read after both connections have closed. Since release stays set, a further callback would
  // have returned at once and raised the count above 1.
  EXPECT_EQ(download.calls, 1);
  EXPECT_EQ(list.calls, 1);
  LogIn();  // the library goes on serving
}

namespace {
// Closes the stream from its own callback, on the stream's thread, where waiting for that thread
// to end could not succeed. It stores the result of Close, or -1 for any state but the end.
int __stdcall CloseOwnStream(uint32_t handle, int state, void* user) {
  *static_cast<std::atomic<int>*>(user) = state == RC_STATE_ENDED ? Replaycall_Close(handle) : -1;
  return 0;
}
}  // namespace

TEST_F(ReplaycallTest, AStateCallbackMayCloseItsOwnStream) {
  LogIn();
  // -2 means the callback has not run yet; it differs from the -1 stored for a wrong state.
  std::atomic<int> closed{-2};
  uint32_t handle = 0;
  ASSERT_EQ(Replaycall_OpenByName(&handle, login, RC_OPEN_PLAY, nullptr, "C:/a.264", 8), RC_OK);
  Replaycall_SetStateCallBack(handle, &CloseOwnStream, &closed);
  Replaycall_SetRate(handle, 15);
  ASSERT_EQ(Replaycall_Play(handle), RC_OK);
  ASSERT_TRUE(testing_support::WaitFor([&] { return closed != -2; }, kWaitMs));
  EXPECT_EQ(closed, RC_OK);
  // The close inside the callback already gave up the handle, so this one finds nothing.
  EXPECT_EQ(Replaycall_Close(handle), RC_ERR_HANDLE);
}
