// The Wi-Fi scan, the alarm switches, the factory parameters and the factory reset through
// Switchyard against the fake camera.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LiveRoadFixture.h"
#include "support/TestWindow.h"

using testing_support::TestWindow;

namespace {

class WifiAlarmFactory : public LiveRoad {
 protected:
  // Reads the camera's settings, edits the copy and puts the whole set back, so values the change
  // does not touch keep their current state.
  void Change(const std::function<void(fakes::CameraSettings&)>& change) {
    fakes::CameraSettings settings = camera_.Settings();
    change(settings);
    camera_.SetSettings(settings);
  }
};

}  // namespace

TEST_F(WifiAlarmFactory, WifiScanAndAlarmSwitches) {
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());

  // Setting CFG_WIFI takes no data: it only starts a scan, and the results are fetched by a
  // separate Qiv_GetConfig call.
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_WIFI, nullptr, 0), 1);
  EXPECT_EQ(camera_.Settings().wifiScans, 1);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /wifi_scan.cgi?&user=admin&pwd=secret HTTP/1.1\r\n\r\n");

  Change([](fakes::CameraSettings& s) {
    // The answer is script text with one variable per field. It announces two access points, but
    // the second has only a name.
    s.wifiScanResult =
        "var ap_number=2;\r\nvar ap_bssid[0]='00:11:22:33:44:55';\r\nvar ap_ssid[0]='home';\r\nvar ap_mode[0]=1;\r\n"
        "var ap_ssid[1]='hidden';\r\n";
  });
  WifiScanResult scan;
  // Cleared first, so the empty name checked in entry 1 shows that the entry was not written.
  std::memset(&scan, 0, sizeof scan);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_WIFI, &scan, sizeof scan), 1);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /get_wifi_scan_result.cgi?&user=admin&pwd=secret HTTP/1.1\r\n\r\n");
  EXPECT_STREQ(scan.entries[0].bssid, "00:11:22:33:44:55");
  EXPECT_STREQ(scan.entries[0].ssid, "home");
  EXPECT_EQ(scan.entries[0].mode, 1);
  // Entry 0 carries the number the camera announced, 2, although only one entry was complete
  // enough to be filled in.
  EXPECT_EQ(scan.entries[0].accessPointCount, 2);
  EXPECT_STREQ(scan.entries[1].ssid, "") << "no BSSID for the second: left alone";

  Change([](fakes::CameraSettings& s) {
    s.motionArmed = 1;
    s.soundArmed = 1;
    s.ioLinkage = 1;
  });
  // Nines are values the camera does not send here, so a switch the module failed to fill in would
  // show.
  AlarmConfig alarm{9, 9, 9, 9};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_ALARM, &alarm, sizeof alarm), 1);
  EXPECT_EQ(std::vector<int>({alarm.motionArmed, alarm.inputArmed, alarm.soundArmed, alarm.outputLinked}),
            std::vector<int>({1, 0, 1, 1}));
  // Differs from the state just read in the first three switches, so a write that was ignored or
  // put in the wrong order fails the comparison below.
  AlarmConfig wanted{0, 1, 0, 1};
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_ALARM, &wanted, sizeof wanted), 1);
  // The request is compared byte for byte, and the tabs after input_armed are part of it.
  EXPECT_EQ(camera_.HttpRequests().back(),
            "GET /set_alarm.cgi?motion_armed=0&input_armed=1\t\t\t\t\t&sounddetect_armed=0&iolinkage=1"
            "&user=admin&pwd=secret HTTP/1.1\r\n\r\n");
  const fakes::CameraSettings now = camera_.Settings();
  EXPECT_EQ(std::vector<int>({now.motionArmed, now.inputArmed, now.soundArmed, now.ioLinkage}),
            std::vector<int>({0, 1, 0, 1}));

  // The camera's password changes while the session keeps the old one, so the next reads are
  // refused; both return -3.
  camera_.SetAccount("admin", "changed");
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_ALARM, &alarm, sizeof alarm), -3);
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_WIFI, &scan, sizeof scan), -3);
}

TEST_F(WifiAlarmFactory, FactoryParametersAreReadWrittenAndResetWithTheirChecks) {
  testing_support::TempDir boxes;
  const std::string boxLog = boxes.File("boxes.log");
  // Sends the text of message boxes to a file, where the test can check what the operator would be
  // told.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog.c_str());
  const LoginHandle handle = LogIn(camera_);

  FactoryConfig factory{};
  // This text must survive the read: the module leaves the serial number as the caller passed it.
  std::strcpy(factory.serialNumber, "as passed");
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_FACTORY, &factory, sizeof factory), 1);
  // The factory read sends its login in an Authorization header, unlike the Wi-Fi and alarm
  // requests, which carry user and pwd in the address.
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /get_tiborv.cgi HTTP/1.1\r\nAuthorization: Basic YWRtaW46c2VjcmV0\r\n\r\n");
  EXPECT_STREQ(factory.productId, "PID-7");
  EXPECT_STREQ(factory.modelId, "MODEL-X");
  EXPECT_STREQ(factory.serialNumber, "as passed");
  EXPECT_STREQ(factory.ddnsServer, "ddns.example");
  EXPECT_EQ(factory.ddnsPort, 8245);
  EXPECT_EQ(factory.ddnsInterval, 36);
  EXPECT_STREQ(factory.ddnsPassword, "dynpass");

  // The space and the ampersand below test escaping: they must go out as %20 and %26, or the
  // ampersand would start a new parameter.
  std::strcpy(factory.serialNumber, "SN 9");
  // With the MAC address emptied, the expected request has no parameter for it.
  factory.macAddress[0] = '\0';
  // The interval is multiplied by 100 on its way out: 12 here becomes zk_ddns_interval=1200 in the
  // request.
  factory.ddnsInterval = 12;
  std::strcpy(factory.ddnsPassword, "n&w");
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_FACTORY, &factory, sizeof factory), 1);
  EXPECT_EQ(camera_.HttpRequests().back(),
            "GET /set_tiborv_factory_params.cgi?pid=PID-7&sn=SN%209&mid=MODEL-X&zk_ddns_svr=ddns.example"
            "&zk_ddns_port=8245&zk_ddns_interval=1200&zk_ddns_name=cam7&zk_ddns_user=dyn&zk_ddns_pwd=n%26w HTTP/1.1\r\n"
            "Authorization: Basic YWRtaW46c2VjcmV0\r\n\r\n");
  EXPECT_EQ(camera_.Settings().factory.at("zk_ddns_pwd"), "n&w");
  // A confirmed write shows no box, so whatever is in the log later comes from the failed write.
  EXPECT_TRUE(testing_support::ReadFileBytes(boxLog).empty());

  // Not confirmed: the operator is told what was sent, without any password.
  camera_.SetSettings([&] {
    fakes::CameraSettings s = camera_.Settings();
    s.factoryWriteAnswer = "error: bad value";
    return s;
  }());
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_FACTORY, &factory, sizeof factory), 0);
  const std::string box = testing_support::ReadFileBytes(boxLog);
  EXPECT_NE(box.find("/set_tiborv_factory_params.cgi?pid=PID-7"), std::string::npos) << box;
  EXPECT_NE(box.find("zk_ddns_pwd=***"), std::string::npos) << box;
  // The password must not appear even in its escaped form, nor may the login header or its value;
  // the request is shown with *** in their place only for the password.
  EXPECT_EQ(box.find("n%26w"), std::string::npos) << box;
  EXPECT_EQ(box.find("Authorization"), std::string::npos) << box;
  EXPECT_EQ(box.find("YWRtaW46c2VjcmV0"), std::string::npos) << box;

  // The reset takes no data and goes out as a POST with the account in the address, not in a
  // header.
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_FACTORY_RESET, nullptr, 0), 1);
  EXPECT_EQ(camera_.HttpRequests().back(),
            "POST /restore_factory.cgi?user=admin&pwd=secret&next_url=reboot.htm HTTP/1.1\r\n\r\n");
  EXPECT_EQ(camera_.Settings().factoryResets, 1);
  // A refusal in any case of letters is a refusal.
  camera_.Cgi().Route("/restore_factory.cgi", [](const fakes::CgiRequest&, const fakes::CameraSettings&) {
    return std::string("HTTP/1.1 401 UNAUTHORIZED\r\n\r\n");
  });
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_FACTORY_RESET, nullptr, 0), 0);

  camera_.SetAccount("admin", "changed");
  // Starts as an exact copy, so the comparison shows that a refused read leaves the caller's whole
  // structure as it was.
  FactoryConfig refused = factory;
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_FACTORY, &refused, sizeof refused), 0);
  EXPECT_EQ(std::memcmp(&refused, &factory, sizeof factory), 0);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
}
