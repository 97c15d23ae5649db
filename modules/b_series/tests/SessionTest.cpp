// A device session on its own: the events its login reports, and what it refuses before live
// video, against the fake camera.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "CgiRequests.h"
#include "HttpCameraSession.h"
#include "HttpTcpClient.h"
#include "b_camera/CgiResponder.h"
#include "b_camera/FakeBCamera.h"
#include "net/SocketSteps.h"

using bseries::CHttpCameraSession;

namespace {

struct Reported {
  int channel, code, value;
};
// The event target is a plain function that can hold no state, so the events go to this guarded
// global list.
std::mutex g_mutex;
std::vector<Reported> g_reported;

void Record(int channel, DeviceEventRecord* record, int, int value, bseries::CHttpCameraModule*) {
  std::lock_guard<std::mutex> hold(g_mutex);
  g_reported.push_back({channel, record->eventCode, value});
}

class Session : public ::testing::Test {
 protected:
  // The list outlives each test and is emptied here. Channel 6 is an arbitrary mark that must come
  // back in the events, and the target is registered under the session's current generation.
  Session() : session_(bseries::RecordingRates{3, 6, 10, 0}) {
    g_reported.clear();
    session_.SetEventTarget(6, &Record, nullptr, session_.Generation());
  }
  int LogIn(const char* password) { return session_.Login("admin", password, "127.0.0.1", camera_.Port()); }

  fakes::FakeBCamera camera_;
  CHttpCameraSession session_;
};

// The fake camera is destroyed on return, so the port it had just been using no longer has a
// listener.
unsigned short DeadPort() {
  fakes::FakeBCamera gone;
  return gone.Port();
}

}  // namespace

TEST_F(Session, LoginReportsRefusalAndUnusableAnswersButNotUnreachableCameras) {
  EXPECT_EQ(LogIn("secret"), 1);
  EXPECT_TRUE(g_reported.empty());

  EXPECT_EQ(LogIn("wrong"), 0);
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_EQ(g_reported[0].code, DEV_EVENT_AUTH_FAILED);
  EXPECT_EQ(g_reported[0].value, -5);
  EXPECT_EQ(g_reported[0].channel, 6);

  // The password is right and the status is 200, but the page holds no parameters: the login must
  // fail on the content and report a connect failure, not a refused password.
  camera_.Cgi().Route("/get_camera_params.cgi", [](const fakes::CgiRequest&, const fakes::CameraSettings&) {
    return fakes::HttpReply("200 OK", "<html>camera</html>");
  });
  EXPECT_EQ(LogIn("secret"), 0);
  ASSERT_EQ(g_reported.size(), 2u);
  EXPECT_EQ(g_reported[1].code, DEV_EVENT_CONNECT_FAILED);

  // With nobody listening, Login returns 0 but reports nothing, so the count stays at 2; the
  // caller has only the return value to go by.
  EXPECT_EQ(session_.Login("admin", "secret", "127.0.0.1", DeadPort()), 0);
  EXPECT_EQ(g_reported.size(), 2u);
}

TEST_F(Session, NothingGoesToTheCameraBeforeLiveVideo) {
  ASSERT_EQ(LogIn("secret"), 1);
  // Taken after the login, whose own requests count too. The refused calls below have different
  // codes and must leave this number unchanged.
  const size_t requests = camera_.HttpRequests().size();
  EXPECT_EQ(session_.PtzCommand(0, 1, 1), -1);  // no link yet
  EXPECT_EQ(session_.SendDecoderControl(2, 1, session_.Info()), -2);
  EXPECT_EQ(session_.SendKeepAlive(), -3);
  EXPECT_EQ(camera_.HttpRequests().size(), requests);
  EXPECT_EQ(session_.StartLive(), -1);  // no window
  // A successful login reports nothing, so the list is not relied on to hold a login event here;
  // the failed start must be its last entry.
  EXPECT_EQ(g_reported.back().code, DEV_EVENT_CONNECT_FAILED);
}

TEST_F(Session, TheBrandRequestRecognisesOurCameras) {
  ASSERT_EQ(LogIn("secret"), 1);
  // The return value is -1 even though the brand matches, so the verdict has to be read from
  // BrandMatches.
  EXPECT_EQ(session_.CheckBrand(), -1);
  EXPECT_TRUE(session_.BrandMatches());
  fakes::CameraSettings settings = camera_.Settings();
  // The inner quotes belong to the value: the camera answers with script text such as var
  // mid='wardcams'; in which the id stands quoted.
  settings.modelId = "'othermake'";
  camera_.SetSettings(settings);
  session_.CheckBrand();
  EXPECT_FALSE(session_.BrandMatches());
}

TEST(CameraRequests, ReachabilityAndRequestClientsReportTheirFailures) {
  fakes::FakeBCamera camera;
  const unsigned short dead = DeadPort();
  // Three outcomes are kept apart: -1 for an empty host or port 0, 0 when nobody answers at a
  // valid address, and 1 when the camera does.
  EXPECT_EQ(wvnet::IsHostReachable("", 80), -1);
  EXPECT_EQ(wvnet::IsHostReachable("127.0.0.1", 0), -1);
  EXPECT_EQ(wvnet::IsHostReachable("127.0.0.1", dead), 0);
  EXPECT_EQ(wvnet::IsHostReachable("127.0.0.1", camera.Port()), 1);

  bseries::CHttpTcpClient nobody("127.0.0.1", dead);
  EXPECT_EQ(nobody.Connect(37020, 37200), 0);
  bseries::CHttpTcpClient empty("", 80);
  EXPECT_EQ(empty.Connect(37020, 37200), -1);

  const std::string reply = bseries::ExchangeCgi("127.0.0.1", camera.Port(), bseries::BrandRequest("admin", "secret"),
                                                 bseries::kLoginProbeWindow);
  EXPECT_NE(reply.find("var mid='wardcams';"), std::string::npos) << reply;
  // A failed connection gives an empty reply and no error code, so callers must treat empty text
  // as failure.
  EXPECT_EQ(bseries::ExchangeCgi("127.0.0.1", dead, bseries::BrandRequest("admin", "secret"),
                                 bseries::kLoginProbeWindow),
            "");
}
