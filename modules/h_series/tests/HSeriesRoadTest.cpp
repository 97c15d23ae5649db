// The H-series module as the client reaches it: Switchyard.dll, "Yardmap.ini" naming
// H_QivSDK.dll for series H and N, VXSDK and Scoutkit beside it, and the fake H device and the
// search responder on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "HSeriesProgram.h"
#include "h_device/FakeHDevice.h"
#include "scout_responder/ScoutResponder.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/VxJournal.h"
#include "support/WindowCapture.h"

using testing::ElementsAre;
using testing::StartsWith;
using testing_support::TempDir;
using testing_support::TestWindow;
using testing_support::WaitForColour;
using testing_support::WaitUntil;

namespace {

// Written as 0xRRGGBB, the reverse of the byte order in a Windows COLORREF.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

}  // namespace

// Gives each test a fake device, a search responder and a running program with series H and N, all
// on loopback. The log is passed as the user value of the callbacks, so one log collects events,
// alarms and search answers.
class HSeriesRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device_.Listening());
    ASSERT_TRUE(responder_.Ok());
    // Both variables are set before the program is made, so they are in place from Qiv_Init on.
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder_.Destination().c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", dir_.File("msgbox.log").c_str());
    program_.reset(new HSeriesProgram(dir_.Path(), "HN"));
  }

  LoginHandle LogIn(char letter = 'H', const char* password = "secret") {
    return Qiv_Login(letter, "127.0.0.1", "admin", password, device_.Port(), nullptr);
  }
  // Registers the callbacks before RealPlay, so the first event cannot be missed. Uses EXPECT
  // because gtest's ASSERT macros need a void function; after a failure the handle is still
  // returned.
  LoginHandle StartLive(HWND window, char letter = 'H') {
    EXPECT_NE(window, nullptr);
    const LoginHandle handle = LogIn(letter);
    EXPECT_GE(handle, kFirstLoginHandle);
    EXPECT_EQ(Qiv_SetEventCallBack(handle, 9, &HBlockLog::OnEvent, &log_), 1);
    EXPECT_EQ(Qiv_SetMessageCallBack(handle, 9, &HBlockLog::OnAlarm, &log_), 1);
    EXPECT_EQ(Qiv_RealPlay(handle, window), 1);
    return handle;
  }

  fakes::FakeHDevice device_;
  fakes::ScoutResponder responder_{"127.0.0.1", 0};
  TempDir dir_;
  // Declared after dir_ and so destroyed before it: the current directory moves out of the folder
  // before dir_ goes.
  std::unique_ptr<HSeriesProgram> program_;
  HBlockLog log_;
};

// Follows the journal from start to cleanup: two series make six module objects, yet VXSDK is
// initialised once and cleaned up once.
TEST_F(HSeriesRoad, SixObjectsShareOneVxSdkAndTheNObjectSaysN) {
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_Init").size(), 1u);
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_Cleanup").size(), 0u);

  // Objects are numbered as they are made: five for H, then the one for N.
  TestWindow window(160, 120);
  const LoginHandle n = StartLive(window.Handle(), 'N');
  ASSERT_TRUE(log_.WaitForEvents(2, 1));
  EXPECT_EQ(log_.Events().front().letter, 'N');
  // 9 is the channel given to SetEventCallBack, not one from the device: the client gets its own
  // number back.
  EXPECT_EQ(log_.Events().front().channel, 9);
  EXPECT_EQ(log_.Events().front().blockUser, &log_);
  EXPECT_THAT(vx_test::JournalLines("VX_SDK_RealPlay"),
              ElementsAre(StartsWith("VX_SDK_RealPlay(" + LastVxLogin() + ",0x")));
  // The play mode begins with the object's number as a little-endian 32-bit value, so 06 shows
  // that the sixth object, the one for N, made the call.
  EXPECT_NE(vx_test::JournalLines("VX_SDK_RealPlay")[0].find("<06000000010000000000000007"), std::string::npos);
  const LoginHandle h = LogIn('H');
  ASSERT_EQ(Qiv_RealPlay(h, window.Handle()), 1);
  // 01 is the first H object; its play mode is separate from the N object's although both share
  // VXSDK.
  EXPECT_NE(vx_test::JournalLines("VX_SDK_RealPlay")[1].find("<01000000010000000000000007"), std::string::npos);
  EXPECT_EQ(Qiv_StopRealPlay(n), 1);

  // Cleans up all the objects, but only the last one to leave reaches VX_SDK_Cleanup, hence one
  // line and not six.
  Qiv_Cleanup(0);
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_Cleanup").size(), 1u);
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_Init").size(), 1u);
}

// Walks one login through its life: a refused password, live pictures, a dropped connection that
// comes back, an alarm, the stop and the logout.
TEST_F(HSeriesRoad, LoginLiveEventsReconnectionAndAlarmsReachTheClient) {
  EXPECT_EQ(LogIn('H', "wrong"), 0u);
  device_.SetFrameStyle(fakes::PlainStyle(kRed));
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(window.Handle());
  // A pace of one second lets the reconnection happen well within the 20 seconds WaitForEvents
  // allows.
  ASSERT_EQ(Qiv_SetReconnect(handle, 1), 1);
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed));
  ASSERT_TRUE(log_.WaitForEvents(2, 1));
  // A second colour proves that the window shows new frames and not just the first one.
  device_.SetFrameStyle(fakes::PlainStyle(kGreen));
  ASSERT_TRUE(WaitForColour(window.Handle(), kGreen));

  device_.DropConnections();
  // Waits for the second event 2, which follows the reconnection, so the list compared next is
  // complete: 2 for the first pictures, 18 after the drop, 2 again.
  ASSERT_TRUE(log_.WaitForEvents(2, 2));
  EXPECT_EQ(log_.EventCodes(), (std::vector<int>{2, 18, 2}));
  for (const auto& event : log_.Events()) {
    EXPECT_EQ(event.letter, 'H');
    EXPECT_EQ(event.channel, 9);
  }

  device_.SendAlarm(0, std::string(20, '\x05'));
  ASSERT_TRUE(WaitUntil([&] { return !log_.Alarms().empty(); }));
  const auto alarm = log_.Alarms()[0];
  EXPECT_EQ(alarm.letter, 'H');
  EXPECT_EQ(alarm.channel, 9);
  EXPECT_EQ(alarm.code, 0);
  EXPECT_EQ(alarm.data, std::string(20, '\x05'));
  EXPECT_EQ(alarm.blockUser, &log_);
  // The alarm arrives on another thread than the test's, which is why HBlockLog locks its lists.
  EXPECT_NE(alarm.thread, GetCurrentThreadId());

  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  // Event 0 follows the stop, so it is awaited before the logout ends the handle.
  ASSERT_TRUE(log_.WaitForEvents(0, 1));
  EXPECT_EQ(Qiv_Logout(handle), 1);
}

// Scripts VXSDK's results to check the error text: the result in hexadecimal, a colon, then the
// words for it, or NULL where there are none.
TEST_F(HSeriesRoad, ErrorTextsFollowTheLastRecordResult) {
  const LoginHandle handle = LogIn();
  ASSERT_GE(handle, kFirstLoginHandle);
  EXPECT_STREQ(Qiv_GetErrorMsg(handle), "00:NULL");
  VX_SDK_TestScriptResult("VX_SDK_StartRecord", VX_ERR_START_RECORD);
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", dir_.File("M20240101_000000.asf").c_str());
  EXPECT_EQ(Qiv_StartRecord(handle, path, 2, 0, 60), 0);
  // The device SDK's own text (code page 936), handed out as UTF-8 with its trailing tab.
  EXPECT_STREQ(Qiv_GetErrorMsg(handle), "30051:\xE5\xBC\x80\xE5\xA7\x8B\xE5\xBD\x95\xE5\x83\x8F\xE5\xA4\xB1\xE8\xB4\xA5\t");
  // This result yields two messages in a row, each with its own tab.
  VX_SDK_TestScriptResult("VX_SDK_StopRecord", 0x30100);
  EXPECT_EQ(Qiv_StopRecord(handle), 0);
  EXPECT_STREQ(Qiv_GetErrorMsg(handle),
               "30100:\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB1\xE8\xB4\xA5\t"
               "\xE5\x85\xB3\xE9\x97\xAD\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB1\xE8\xB4\xA5\t");
  VX_SDK_TestScriptResult("VX_SDK_StopRecord", 0x12345);
  EXPECT_EQ(Qiv_StopRecord(handle), 0);
  EXPECT_STREQ(Qiv_GetErrorMsg(handle), "12345:NULL");
}

// Compares the whole HTTP request byte for byte, so a change to a header, the doubled slashes or
// the line ends fails here.
TEST_F(HSeriesRoad, TheDiagnosticQueryReachesTheDeviceAsWrittenAndItsAnswerIsShown) {
  device_.SetCgiAnswer("var in1=\"1\";");
  const LoginHandle handle = LogIn();
  ASSERT_GE(handle, kFirstLoginHandle);
  char unused[4] = {};
  // The result is 0 even though the device answers; the answer goes to the message box, which is
  // read back from its log below.
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_ALARM, unused, sizeof unused), 0);
  ASSERT_EQ(device_.HttpRequests().size(), 1u);
  EXPECT_EQ(device_.HttpRequests()[0],
            "GET //cgi-bin//hi3510//param.cgi?cmd=getioattr HTTP/1.1\r\n"
            "Accept: */*\r\n"
            "Accept-Language: zh-cn\r\n"
            "Accept-Encoding: gzip, deflate\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)\r\n"
            "Host: 127.0.0.1\r\n"
            "Connection: Keep-Alive\r\n"
            "Authorization: Basic YWRtaW46c2VjcmV0\r\n"
            "\r\n");
  const std::string shown = testing_support::ReadFileBytes(dir_.File("msgbox.log"));
  EXPECT_THAT(shown, StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_NE(shown.find("var in1=\"1\";"), std::string::npos);
  EXPECT_EQ(shown.find("secret"), std::string::npos);
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_GetConfig").empty()) << "type 21 is the device's web query only";
}

// Checks that a search needs a registered callback, and that each series reports its answers under
// its own letter.
TEST_F(HSeriesRoad, SearchAnswersArriveAsSearchBlocksWithTheRecord) {
  responder_.AddDevice(fakes::ScoutResponder::MakeRecord("H0042", "192.168.7.42", "81", true));
  EXPECT_EQ(Qiv_SetSearchCallBack('H', nullptr, &log_), 0);
  EXPECT_EQ(Qiv_SearchDevice('H'), 1);
  // That nothing arrives cannot be waited for, so the test allows a fixed half second before it
  // looks.
  Sleep(500);
  EXPECT_TRUE(log_.Searches().empty()) << "a null callback registers nothing";

  ASSERT_EQ(Qiv_SetSearchCallBack('H', &HBlockLog::OnSearch, &log_), 1);
  ASSERT_EQ(Qiv_SetSearchCallBack('N', &HBlockLog::OnSearch, &log_), 1);
  EXPECT_EQ(Qiv_SearchDevice('H'), 1);
  // The H answer is awaited before N searches; otherwise found[0] and found[1] could come in
  // either order.
  ASSERT_TRUE(WaitUntil([&] { return log_.Searches().size() == 1; }));
  EXPECT_EQ(Qiv_SearchDevice('N'), 1);
  ASSERT_TRUE(WaitUntil([&] { return log_.Searches().size() == 2; }));
  const auto found = log_.Searches();
  EXPECT_EQ(found[0].letter, 'H');
  EXPECT_EQ(found[1].letter, 'N');
  EXPECT_EQ(found[0].kind, SCOUT_ANSWER_SEARCH);
  EXPECT_EQ(found[0].size, 272);
  EXPECT_EQ(found[0].blockUser, &log_);
  EXPECT_STREQ(found[0].record.deviceId, "H0042");
  EXPECT_STREQ(found[0].record.net.address, "192.168.7.42");
  EXPECT_STREQ(found[0].record.port, "81");
  EXPECT_EQ(found[0].record.net.dhcp, 1);
}

TEST_F(HSeriesRoad, APlaybackThroughTheModuleGivesItsHandle) {
  const std::string path = dir_.File("M20240101_000000.asf");
  ASSERT_TRUE(vx_test::WriteRecording(path, {kRed, kGreen}, 5, 10));
  TestWindow window(160, 120);
  // Qiv_Playback takes a writable, terminated string; the range copied from path leaves the
  // terminator out, so it is added.
  std::vector<char> text(path.begin(), path.end());
  text.push_back('\0');
  const LoginHandle playback = Qiv_Playback('H', text.data(), window.Handle());
  ASSERT_GE(playback, 0x10000u);
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed));
  // The playback handle goes straight to VXSDK here, so it must be VXSDK's own and not a number of
  // Switchyard's.
  EXPECT_EQ(VX_SDK_PlayBackControl(playback, 0, 0, nullptr), VX_OK);
  ASSERT_TRUE(WaitForColour(window.Handle(), kGreen));
  char missing[] = "C:\\no\\such.asf";
  // A file that cannot be opened gives handle 0.
  EXPECT_EQ(Qiv_Playback('H', missing, window.Handle()), 0u);
}

// Stands outside the fixture because it needs the module loaded from another folder, before any
// other copy has been initialised.
TEST(HSeriesWithoutScoutkit, InitFailsAndLeavesVxSdkAlone) {
  // The module alone in a folder of its own: Scoutkit is looked for beside it, not found. (A
  // loaded library cannot be deleted, so the folder stays for the next run to reuse.)
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string bin(exe);
  // Cuts the path after its last backslash and keeps that: "C:\t\a.exe" becomes "C:\t\", ready for
  // a file name.
  bin.resize(bin.find_last_of('\\') + 1);
  CreateDirectoryA((bin + "noscout").c_str(), nullptr);
  // FALSE allows overwriting, so the copy left by an earlier run does not stop this one.
  ASSERT_TRUE(CopyFileA((bin + "H_QivSDK.dll").c_str(), (bin + "noscout\\H_QivSDK.dll").c_str(), FALSE));
  ASSERT_EQ(GetFileAttributesA((bin + "noscout\\Scoutkit.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  TempDir dir;
  HSeriesProgram program(dir.Path(), "H", "noscout\\H_QivSDK.dll");
  // The module did load, so the failed login below comes from its Init and not from a missing
  // file.
  ASSERT_NE(GetModuleHandleA((bin + "noscout\\H_QivSDK.dll").c_str()), nullptr);
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_Init").empty());
  EXPECT_EQ(Qiv_Login('H', "127.0.0.1", "admin", "secret", 80, nullptr), 0u);
}
