// What reaches the camera, byte for byte: the PTZ requests behind the API's commands, the
// command and video channels' packets of a whole live session, and the keepalive's spacing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "LiveRoadFixture.h"
#include "support/TestWindow.h"

using ::testing::ElementsAreArray;
using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

bool IsKeepAlive(const std::string& packet) {
  return packet.size() == 23 && static_cast<unsigned char>(packet[4]) == 255 && packet[5] == 0;
}

std::string DecoderControl(const std::string& query) {
  return "GET /decoder_control.cgi?" + query + "&user=admin&pwd=secret HTTP/1.1\r\n\r\n";
}

struct PtzCase {
  const char* what;
  std::function<int(LoginHandle)> call;
  int result;
  const char* query;  // null: nothing may reach the camera
};

}  // namespace

TEST_F(LiveRoad, PtzCommandsAndPresetsReachTheCameraAsDecoderControlRequests) {
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));

  const PtzCase cases[] = {
      {"up", [](LoginHandle h) { return Qiv_PTZControl(h, 1, 63); }, 1, "command=2"},
      {"stop after up", [](LoginHandle h) { return Qiv_PTZControl(h, 0, 63); }, 1, "command=3"},
      {"left", [](LoginHandle h) { return Qiv_PTZControl(h, 3, 63); }, 1, "command=6"},
      {"stop after left", [](LoginHandle h) { return Qiv_PTZControl(h, 0, 63); }, 1, "command=7"},
      {"second stop", [](LoginHandle h) { return Qiv_PTZControl(h, 0, 63); }, 1, "command=7"},
      {"down", [](LoginHandle h) { return Qiv_PTZControl(h, 2, 63); }, 1, "command=0"},
      {"right", [](LoginHandle h) { return Qiv_PTZControl(h, 4, 63); }, 1, "command=4"},
      {"zoom 5", [](LoginHandle h) { return Qiv_PTZControl(h, 5, 0); }, 1, "command=0"},
      {"command 11", [](LoginHandle h) { return Qiv_PTZControl(h, 11, 63); }, 1, "command=20"},
      {"home", [](LoginHandle h) { return Qiv_PTZControl(h, 13, 63); }, 1, "command=25"},
      {"patrol on", [](LoginHandle h) { return Qiv_PTZControl(h, 14, 63); }, 1, "command=26&onestep=1"},
      {"patrol off", [](LoginHandle h) { return Qiv_PTZControl(h, 15, 63); }, 1, "command=28&onestep=1"},
      {"command 16", [](LoginHandle h) { return Qiv_PTZControl(h, 16, 63); }, 1, "command=94"},
      {"command 17", [](LoginHandle h) { return Qiv_PTZControl(h, 17, 63); }, 1, "command=95"},
      {"unknown command 9", [](LoginHandle h) { return Qiv_PTZControl(h, 9, 63); }, 0, nullptr},
      {"go to preset 3", [](LoginHandle h) { return Qiv_PTZPreset(h, 12309, 3); }, 1, "command=32"},
      {"set preset 3", [](LoginHandle h) { return Qiv_PTZPreset(h, 12310, 3); }, 1, "command=33"},
      {"other preset action", [](LoginHandle h) { return Qiv_PTZPreset(h, 1, 3); }, 1, nullptr},
  };
  for (const PtzCase& c : cases) {
    const size_t before = camera_.HttpRequests().size();
    EXPECT_EQ(c.call(handle), c.result) << c.what;
    const std::vector<std::string> requests = camera_.HttpRequests();
    if (c.query) {
      ASSERT_EQ(requests.size(), before + 1) << c.what;
      EXPECT_EQ(requests.back(), DecoderControl(c.query)) << c.what;
    } else {
      EXPECT_EQ(requests.size(), before) << c.what;
    }
  }

  // Once live video has stopped, nothing more goes out.
  ASSERT_EQ(Qiv_StopRealPlay(handle), 1);
  const size_t stopped = camera_.HttpRequests().size();
  EXPECT_EQ(Qiv_PTZControl(handle, 1, 63), 0);
  EXPECT_EQ(Qiv_PTZPreset(handle, 12309, 1), 0);
  EXPECT_EQ(camera_.HttpRequests().size(), stopped);
}

TEST_F(LiveRoad, ALiveSessionSpeaksTheChannelsByteForByte) {
  // Long texts: the command channel carries their first 12 characters, the CGI query all of
  // them, percent-encoded.
  camera_.SetAccount("operator-with-long-name", "p&ss w=rd#twelve+");
  const LoginHandle handle = LogIn(camera_, "operator-with-long-name", "p&ss w=rd#twelve+");
  ASSERT_GE(handle, kFirstLoginHandle);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 1, &CallbackLog::OnEvent, &log_), 1);
  TestWindow window(160, 120);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  ASSERT_EQ(Qiv_StopRealPlay(handle), 1);
  // The stop notice (op 6) is the session's last packet.
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<uint16_t> ops = camera_.CommandOps();
    return std::find(ops.begin(), ops.end(), 6) != ops.end();
  }));

  EXPECT_THAT(camera_.HttpRequests(),
              ElementsAreArray({"GET /get_camera_params.cgi?user=operator-with-long-name&pwd=p%26ss%20w%3Drd%23twelve%2B "
                                "HTTP/1.1\r\n\r\n"}));

  // A keepalive falls due whenever the session has been logged in for 30 module seconds, which a
  // busy machine can reach before the channels are open: it may come between any two packets.
  std::vector<std::string> packets;
  for (const std::string& packet : camera_.CommandPackets())
    if (!IsKeepAlive(packet)) packets.push_back(Hex(packet));
  const std::string op0 = "4d4f5f4f" "0000" "00" "00000000" "00000000" "00000000" "00000000";
  const std::string op2 = "4d4f5f4f" "0200" "00" "00000000" "00000000" "1a000000" "00000000"
                          "6f70657261746f722d776974" "00"   // "operator-wit", 0
                          "7026737320773d726423747700";        // "p&ss w=rd#tw", 0
  const std::string op4 = "4d4f5f4f" "0400" "00" "00000000" "00000000" "01000000" "00000000" "01";
  const std::string op6 = "4d4f5f4f" "0600" "00" "00000000" "00000000" "00000000" "00000000";
  EXPECT_THAT(packets, ElementsAreArray({op0, op2, op4, op6}));

  const std::vector<fakes::LoggedRequest> video = camera_.Log().Entries(fakes::Channel::kVideo);
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(Hex(video[0].bytes), "4d4f5f56" "0000" "00" "00000000" "00000000" "04000000" "00000000"
                                 "3412ed5e");  // the ticket the camera gave with op 5
}

// One module second is 50 ms: a keepalive about every 1.5 s, with a pass of the keepalive thread
// every 250 ms, so a busy scheduler's delays stay small beside the spacing being checked.
constexpr unsigned kKeepAliveDivisor = 20;
constexpr ULONGLONG kModuleSecondMs = 1000 / kKeepAliveDivisor;

class KeepAlive : public LiveRoad {
 protected:
  KeepAlive() : LiveRoad(kKeepAliveDivisor) {}
};

TEST_F(KeepAlive, EveryLiveSessionSendsOneAboutEveryThirtySeconds) {
  TestWindow window(160, 120);
  const ULONGLONG started = GetTickCount64();
  const LoginHandle handle = StartLive(camera_, window.Handle());
  auto keepalives = [&] {
    std::vector<fakes::LoggedRequest> found;
    for (const fakes::LoggedRequest& entry : camera_.Log().Entries(fakes::Channel::kCommand))
      if (IsKeepAlive(entry.bytes)) found.push_back(entry);
    return found;
  };
  ASSERT_TRUE(WaitUntil([&] { return keepalives().size() >= 3; }, std::chrono::seconds(40)));
  const std::vector<fakes::LoggedRequest> sent = keepalives();
  // More than 30 module seconds apart, and due one pass (5 module seconds) later at most. The
  // fake notes a packet when it reads it, so a busy machine only ever makes one look later: the
  // n-th keepalive is never seen before n times 30 seconds have passed (one second of slack for
  // the clock's whole seconds), while single gaps get slack for a packet read late.
  for (size_t i = 0; i < sent.size(); ++i)
    EXPECT_GE(sent[i].tick - started, (i + 1) * 29 * kModuleSecondMs) << i;
  for (size_t i = 1; i < sent.size(); ++i)
    EXPECT_LE(sent[i].tick - sent[i - 1].tick, 70 * kModuleSecondMs) << i;
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}
