// The C-series module as the client reaches it: Switchyard.dll loading C_QivSDK.dll, which
// drives the real tolvakit.dll against a fake RTSP camera on 127.0.0.1 whose port also serves
// the camera's web pages.
#include <gtest/gtest.h>

#include <cstring>

#include "CallbackLog.h"
#include "ModuleProgram.h"
#include "c_camera/CCameraPages.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "support/JpegCodec.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"

namespace {

constexpr char kUser[] = "admin";
// The ampersand shows which encoding each request uses: the password goes out as pa%26ss in a
// query string but stays pa&ss inside a cookie.
constexpr char kPassword[] = "pa&ss";

class CSeriesRoad : public ::testing::Test {
 protected:
  CSeriesRoad() : pages_(kUser, kPassword) {
    camera_.SetAccount(kUser, kPassword);
    // The live test later looks for this same colour in the window, and checks 320 by 240 against
    // the size of the saved picture.
    fakes::FrameStyle style = fakes::PlainStyle(0x2040E0);
    style.width = 320;
    style.height = 240;
    camera_.SetFrameStyle(style);
    camera_.SetFrameRate(10);
    // The handler reaches pages_ through this. pages_ is declared before camera_, so it is built
    // first and destroyed last, and the camera never holds a handler whose pages are gone.
    camera_.SetWebPages([this](const std::string& request) { return pages_.Answer(request); });
  }

  LoginHandle Login() const { return Qiv_Login('C', "127.0.0.1", kUser, kPassword, camera_.Port(), nullptr); }

  // The web requests the camera received, in order (its RTSP requests left out).
  std::vector<std::string> WebRequests() const {
    std::vector<std::string> web;
    // compare stops at the end of a short request, so one with fewer than five characters simply
    // does not match.
    for (const std::string& request : camera_.Requests())
      if (request.compare(0, 5, "GET /") == 0) web.push_back(request);
    return web;
  }

  testing_support::TempDir folder_;
  // Takes the path of folder_, so it has to stay declared after it.
  ModuleProgram program_{'C', folder_.Path(), 1};
  fakes::CCameraPages pages_;
  fakes::FakeRtspCamera camera_;
  CallbackLog log_;
};

TEST_F(CSeriesRoad, LiveVideoIsDrawnAndReportedAndMotionRaisesAnAlarm) {
  ASSERT_TRUE(program_.Loaded());
  const LoginHandle handle = Login();
  ASSERT_GE(handle, kFirstLoginHandle);
  EXPECT_EQ(camera_.Connections(), 0);  // the login does not contact the camera

  testing_support::TestWindow window(320, 240);
  // Both callbacks are registered before the play starts, so that the first running report cannot
  // be missed. The 5 given here is the channel number that the alarm is expected to carry back.
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 5, &CallbackLog::OnEvent, &log_), 1);
  ASSERT_EQ(Qiv_SetMessageCallBack(handle, 5, &CallbackLog::OnAlarm, &log_), 1);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1, 60000));
  EXPECT_TRUE(testing_support::WaitForColour(window.Handle(), 0x2040E0, 60000));

  const std::string shot = folder_.File("live.jpg");
  ASSERT_TRUE(program_.WaitForPicture(handle, shot));
  const std::string bytes = testing_support::ReadFileBytes(shot);
  const testing_support::RgbPicture picture = testing_support::DecodeJpeg(bytes.data(), bytes.size());
  // Folds both sizes into one number, here 3200240, so that a failure prints width and height
  // together.
  EXPECT_EQ(picture.width * 10000 + picture.height, 320 * 10000 + 240);

  // tolvakit tells of the camera's motion report: event 2 and an alarm.
  const size_t running = log_.CountOf(DEV_EVENT_VIDEO_RUNNING);
  camera_.Announce("cmd=motiondetect\r\n");
  // Has to be an ASSERT: the next lines read the first alarm, which does not exist if the wait ran
  // out.
  ASSERT_TRUE(testing_support::WaitUntil([&] { return !log_.Alarms().empty(); }, std::chrono::seconds(60)));
  EXPECT_EQ(log_.Alarms()[0].type, DEV_ALARM_MOTION);
  EXPECT_EQ(log_.Alarms()[0].channel, 5);
  // The alarm comes from the delivery thread, the report from the camera's: either may be first.
  EXPECT_TRUE(testing_support::WaitUntil([&] { return log_.CountOf(DEV_EVENT_VIDEO_RUNNING) > running; }))
      << "no running report with the motion report";

  int rate = 0, second = -1;
  EXPECT_EQ(Qiv_GetPlayRate(handle, &rate, &second), 1);
  EXPECT_GT(rate, 0);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  // Read without waiting, so the stopped event must be in the log by the time the stop returns,
  // and no other event may follow it.
  EXPECT_EQ(log_.EventCodes().back(), DEV_EVENT_VIDEO_STOPPED);
  EXPECT_EQ(Qiv_Logout(handle), 1);
}

// A stop ends the camera's thread before it returns, so the same login plays again at once
// instead of finding its camera still busy.
TEST_F(CSeriesRoad, LiveVideoStoppedAndStartedAgainAtOncePlays) {
  ASSERT_TRUE(program_.Loaded());
  const LoginHandle handle = Login();
  ASSERT_GE(handle, kFirstLoginHandle);
  testing_support::TestWindow window(320, 240);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 5, &CallbackLog::OnEvent, &log_), 1);
  // The log is not cleared between rounds, so the round number is also the total to wait for: the
  // third round needs a third running report.
  for (size_t round = 1; round <= 3; ++round) {
    ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1) << "round " << round;
    ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, round, 60000)) << "round " << round;
    EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  }
  EXPECT_EQ(Qiv_Logout(handle), 1);
}

TEST_F(CSeriesRoad, ACameraThatCannotBeReachedIsReportedOnce) {
  ASSERT_TRUE(program_.Loaded());
  // Finds a port that nobody listens on. The zeroed address leaves sin_port at 0, so the system
  // picks a free port at bind, and getsockname reads back which one. The socket stays open until
  // the test ends, so that no other program can take the port and start to listen there.
  SOCKET closed = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int length = sizeof address;
  getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length);
  const unsigned short port = ntohs(address.sin_port);  // bound, never listening

  const LoginHandle handle = Qiv_Login('C', "127.0.0.1", kUser, kPassword, port, nullptr);
  testing_support::TestWindow window(160, 120);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 2, &CallbackLog::OnEvent, &log_), 1);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_CONNECT_FAILED, 1, 60000));
  Sleep(3000);  // the camera is stopped: it does not try (and fail) again
  EXPECT_EQ(log_.CountOf(DEV_EVENT_CONNECT_FAILED), 1u);
  closesocket(closed);
}

const std::string kEnd = "\r\n";
const std::string kHost = "Host: 127.0.0.1:";
// The A and B texts differ in small ways only: B has no space before application/x-shockwave-flash
// and before Trident, and its agent lacks 360SE. The requests are compared byte for byte, so this
// spacing must not be tidied or the two sets merged.
const std::string kAcceptA =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, application/msword, "
    "application/x-ms-application,application/x-ms-xbap, application/vnd.ms-xpsdocument, application/xaml+xml, */*";
const std::string kAgentA =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022; 360SE)";
const std::string kAcceptB =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg,application/x-shockwave-flash, application/msword, "
    "application/x-ms-application,application/x-ms-xbap, application/vnd.ms-xpsdocument, application/xaml+xml, */*";
const std::string kAgentB =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1;Trident/4.0; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";
// Ends with its own line break, unlike the Accept and User-Agent texts, so a request that uses it
// needs just one more kEnd for the blank line that closes the headers.
const std::string kCookie =
    "Cookie: bRememberMe=1; userLastLogin=admin;passwordLastLogin=pa&ss; bShowMenu=1; user=admin;password=pa&ss; "
    "usr=admin; pwd=pa&ss; usrLevel=0\r\n";

// Stops after the Connection line without the closing blank line, so that the caller can still add
// a cookie before kEnd.
std::string HeadersA(unsigned short port) {
  return kAcceptA + kEnd + "Accept-Language: zh-cn\r\n" + kAgentA + kEnd + "Accept-Encoding: gzip, deflate\r\n" +
         kHost + std::to_string(port) + kEnd + "Connection: Keep-Alive\r\n";
}

std::string HeadersB(unsigned short port) {
  return kAcceptB + kEnd + "Accept-Language: zh-cn\r\n" + kAgentB + kEnd + "Accept-Encoding: gzip, deflate\r\n" +
         kHost + std::to_string(port) + kEnd + "Connection: Keep-Alive\r\n";
}

// Spells out its headers instead of using HeadersA or HeadersB, because the spacing of its Accept
// line matches neither and its cookie has empty last-login values. An empty direction gives
// "dir=&user=admin".
std::string PtzMove(const std::string& direction, unsigned short port) {
  return "GET /moveptz.xml?dir=" + direction +
         "&user=admin&password=pa%26ss HTTP/1.1\r\n"
         "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg,application/x-shockwave-flash, application/msword, "
         "application/x-ms-application, application/x-ms-xbap,application/vnd.ms-xpsdocument, application/xaml+xml, "
         "*/*\r\nAccept-Language: zh-cn\r\n"
         "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727; .NET CLR "
         "3.0.04506.648; .NET CLR 3.5.21022; 360SE)Accept-Encoding: gzip, deflate\r\n" +
         kHost + std::to_string(port) +
         "\r\nConnection: Keep-Alive\r\nCookie: bRememberMe=0; userLastLogin=; passwordLastLogin=; bShowMenu=1\r\n\r\n";
}

TEST_F(CSeriesRoad, EveryWebRequestGoesOutAsTheCamerasTakeIt) {
  ASSERT_TRUE(program_.Loaded());
  const unsigned short port = camera_.Port();
  // This read of the camera's parameters is expected before nearly every configuration request
  // below, which is why it recurs in the list.
  const std::string params = "GET /get_camera_params.cgi?user=admin&pwd=pa%26ss HTTP/1.1\r\n\r\n";
  const std::string identity = "GET /get_tiborv.cgi? HTTP/1.1\r\n" + HeadersA(port) + kCookie + kEnd;
  pages_.SetRouters("<Router><Ssid>home</Ssid><SupportWPS>1</SupportWPS><Channel>6</Channel></Router>");
  const LoginHandle handle = Login();
  ASSERT_GE(handle, kFirstLoginHandle);

  // Before live video PTZ sends nothing.
  EXPECT_EQ(Qiv_PTZControl(handle, 1, 5), 0);
  // The results do not tell whether anything was sent: PTZControl gives 0 and PTZPreset gives 1
  // both before live video and during it. That these two calls stay silent is proved by the
  // complete list of requests at the end.
  EXPECT_EQ(Qiv_PTZPreset(handle, PTZ_PRESET_GOTO, 2), 1);

  DeviceIdentity identityRecord{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identityRecord, sizeof identityRecord), 1);
  EXPECT_STREQ(identityRecord.brand, "wardcams");
  EXPECT_STREQ(identityRecord.modelCode, "");

  // The values come back in the expected request as motion_armed=1, input_armed=0,
  // sounddetect_armed=1 and iolinkage=0.
  AlarmConfig alarm{1, 0, 1, 0};
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_ALARM, &alarm, sizeof alarm), 1);

  uint8_t factory[280] = {};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_FACTORY, factory, sizeof factory), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(factory), "P-7");
  int32_t interval = 0;
  // Copied out because the record is a plain byte buffer here. The -1 stands for an interval that
  // could not be read, and the write-back below turns it into 360.
  std::memcpy(&interval, factory + 156, 4);
  EXPECT_EQ(interval, -1);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_FACTORY, factory, sizeof factory), 1);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_FACTORY_RESET, nullptr, 0), 1);

  WifiScanEntry routers[4] = {};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_WIFI, routers, sizeof routers), 1);
  EXPECT_STREQ(routers[0].ssid, "");  // the first call only starts the search
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_WIFI, routers, sizeof routers), 1);
  EXPECT_STREQ(routers[0].ssid, "home");
  // The field holds the router's Channel value, 6 in the list set above.
  EXPECT_EQ(routers[0].accessPointCount, 6);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_WIFI, nullptr, 0), 1);

  // From here on PTZ calls reach the camera, since live video has been started on the login.
  testing_support::TestWindow window(160, 120);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  EXPECT_EQ(Qiv_PTZControl(handle, 1, 5), 0);
  EXPECT_EQ(Qiv_PTZControl(handle, 15, 5), 0);
  EXPECT_EQ(Qiv_PTZControl(handle, 9, 5), 0);  // no request for this one
  EXPECT_EQ(Qiv_PTZPreset(handle, PTZ_PRESET_SET, 2), 1);
  EXPECT_EQ(Qiv_PTZPreset(handle, 99, 2), 1);  // no request for this one

  // Comes from the 280-byte record read above: colons are encoded as %3A, the interval of -1 goes
  // out as 360, and mac2 is included.
  const std::string factoryWrite =
      "GET /set_tiborv_factory_params.cgi?mac=00%3A11%3A22%3A33%3A44%3A55&mac2=66%3A77%3A88%3A99%3AAA%3ABB&pid=P-7"
      "&sn=SN123&mid=wardcams&zk_ddns_svr=ddns.example&zk_ddns_port=8080&zk_ddns_interval=360&zk_ddns_name=cam7"
      "&zk_ddns_user=du&zk_ddns_pwd=dp HTTP/1.1\r\n" +
      HeadersA(port) + kCookie + kEnd;
  const std::string reset =
      "GET /reset.xml HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nReferer: http://127.0.0.1:" +
      std::to_string(port) +
      "/devsetting.htm\r\nIf-Modified-Since: 0\r\nAccept-Encoding: gzip, deflate\r\n"
      "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727;.NET CLR "
      "3.0.04506.648; .NET CLR 3.5.21022; 360SE)\r\n" +
      kHost + std::to_string(port) +
      "\r\nConnection: Keep-Alive\r\nCookie: user=admin; password=pa&ss; usr=admin; pwd=pa&ss; usrLevel=0; "
      "bRememberMe=0; userLastLogin=; passwordLastLogin=; bShowMenu=1; dwWindowMode=4\r\n\r\n";
  // The calls above in order. Reading the identity sends one request without a parameter read. The
  // seven configuration calls after it (alarm, factory read, factory write, reset, two Wi-Fi
  // reads, Wi-Fi write) each send the parameter read and then their own request; the factory read
  // uses the identity page. Of the five PTZ calls during live video three send something: control
  // 1 gives "up", control 15 "leftright" and the preset an empty direction. That makes 1 + 14 + 3
  // = 18.
  const std::vector<std::string> expected = {
      identity,
      params,
      "GET /set_alarm.cgi?motion_armed=1&input_armed=0\t\t\t\t\t&sounddetect_armed=1&iolinkage=0&user=admin&pwd=pa%26ss"
      " HTTP/1.1\r\n\r\n",
      params,
      identity,
      params,
      factoryWrite,
      params,
      reset,
      params,
      "GET /searchwifi.xml?user=admin&password=pa%26ss HTTP/1.1\r\n" + HeadersB(port) + kEnd,
      params,
      "GET /GetWifiRouterList.xml?user=admin&password=pa%26ss HTTP/1.1\r\n" + HeadersB(port) + kEnd,
      params,
      "GET /wifi_scan.cgi?&user=admin&pwd=pa%26ss HTTP/1.1\r\n\r\n",
      PtzMove("up", port),
      PtzMove("leftright", port),
      PtzMove("", port),
  };
  const std::vector<std::string> sent = WebRequests();
  // Stops the test on a different count, since the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sent[i], expected[i]) << "request " << i;
}

TEST_F(CSeriesRoad, TheIdentityAndTheAccountAreChecked) {
  ASSERT_TRUE(program_.Loaded());
  pages_.SetBrand("otherco");
  const LoginHandle handle = Login();
  DeviceIdentity identity;
  // A fill other than zero, so that an untouched field can be told from one that was written as
  // empty text.
  std::memset(&identity, 0x5A, sizeof identity);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identity, sizeof identity), 1);
  EXPECT_EQ(static_cast<unsigned char>(identity.brand[0]), 0x5Au);  // not confirmed: untouched
  // Too small a buffer is an error of -1 here, while the factory record below answers 0 when it is
  // one byte short.
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identity, 63), -1);

  // The interface's own factory record (no room for mac2) is served without it.
  uint8_t shared[sizeof(FactoryConfig) + 30];
  // The 30 bytes behind the record act as a guard: the first of them must still be 0x5A after the
  // read, or the module wrote past the size it was given.
  std::memset(shared, 0x5A, sizeof shared);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_FACTORY, shared, sizeof(FactoryConfig)), 1);
  EXPECT_STREQ(reinterpret_cast<FactoryConfig*>(shared)->productId, "P-7");
  EXPECT_STREQ(reinterpret_cast<FactoryConfig*>(shared)->ddnsPassword, "dp");
  EXPECT_EQ(shared[sizeof(FactoryConfig)], 0x5A);
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_FACTORY, shared, sizeof(FactoryConfig) - 1), 0);

  // The login itself does not contact the camera, so a wrong password shows only when the calls
  // below need the camera's pages and return 0.
  const LoginHandle wrong = Qiv_Login('C', "127.0.0.1", kUser, "nope", camera_.Port(), nullptr);
  uint8_t factory[280] = {};
  EXPECT_EQ(Qiv_GetConfig(wrong, CFG_FACTORY, factory, sizeof factory), 0);
  EXPECT_EQ(Qiv_SetConfig(wrong, CFG_FACTORY_RESET, nullptr, 0), 0);
}

}  // namespace
