#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace fakes {

// What the fake camera answers with; a test changes it through FakeBCamera.
struct CameraSettings {
  std::string user = "admin";
  std::string password = "secret";
  // The value of "var mid=" in the brand reply, quotes and all.
  std::string modelId = "'wardcams'";
  // Status of the reply to login step 1 (0 go on with credentials, 1 skip them, 2 refuse).
  uint16_t loginStartStatus = 0;
  // Status of the reply to the video open (0 accepted, with a ticket).
  uint16_t openVideoStatus = 0;
  uint32_t ticket = 0x5EED1234;

  // Picture parameters as get_camera_params.cgi reports them; camera_control.cgi changes them.
  std::string resolution = "8";
  int brightness = 128;
  int contrast = 4;
  int mode = 0;
  int flip = 0;
  // Alarm switches as get_params.cgi reports them; set_alarm.cgi changes them.
  int motionArmed = 0;
  int inputArmed = 0;
  int soundArmed = 0;
  int ioLinkage = 0;
  // The body of get_wifi_scan_result.cgi; wifi_scan.cgi counts scans started.
  std::string wifiScanResult = "var ap_number=0;\r\n";
  int wifiScans = 0;
  // Factory parameters by their reply keys (pid, sn, mid, mac, zk_ddns_svr, zk_ddns_port,
  // zk_ddns_interval, zk_ddns_name, zk_ddns_user, zk_ddns_pwd), read and written with HTTP
  // Basic authorization; the body the camera answers a factory write with.
  std::map<std::string, std::string> factory = {
      {"pid", "PID-7"}, {"sn", "SN-123"}, {"mid", "MODEL-X"}, {"mac", "00:11:22:33:44:55"},
      {"zk_ddns_svr", "ddns.example"}, {"zk_ddns_port", "8245"}, {"zk_ddns_interval", "3600"},
      {"zk_ddns_name", "cam7"}, {"zk_ddns_user", "dyn"}, {"zk_ddns_pwd", "dynpass"}};
  std::string factoryWriteAnswer = "Set OK";
  int factoryResets = 0;
};

// The camera cuts account and password to 12 characters on its command channel.
constexpr size_t kCommandCredentialChars = 12;

}  // namespace fakes
