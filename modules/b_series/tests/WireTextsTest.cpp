// The camera's request texts and the binary channels' packets, exactly as they go on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CgiRequests.h"
#include "LinkPackets.h"

namespace {

// Writes two lowercase digits per byte, high half first, so a packet can be compared with a string
// literal and a mismatch prints readably; an empty packet gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t c : bytes) {
    // The byte is unsigned, so the shift leaves 0 to 15 and stays inside the table: 0x1a gives
    // index 1, then 10, printed as "1a".
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

struct TextCase {
  const char* what;
  std::string built;
  const char* expected;
};

// The packet stays in bytes until the comparison, so its many zero bytes count in full, where a C
// string would end at the first one.
struct PacketCase {
  const char* what;
  std::vector<uint8_t> built;
  const char* expected;  // hex
};

}  // namespace

// Pins parameter order, the tabs, the stray "?&" and the closing blank line. Credentials travel in
// the query, except in the factory read and write, which carry user and password as HTTP Basic
// authorization. The last case shows the query encoding: a space becomes %20 and & becomes %26,
// while ~_.- pass unchanged.
TEST(WireTexts, CgiRequestsAreTheCamerasOwnTexts) {
  using namespace bseries;
  const TextCase cases[] = {
      {"login probe", CameraParamsRequest("admin", "pw"), "GET /get_camera_params.cgi?user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"brand", BrandRequest("admin", "pw"), "GET /get_tiborv.cgi?user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"camera control", CameraControlRequest("param=1&value=128", "admin", "pw"),
       "GET /camera_control.cgi?param=1&value=128&user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"wifi scan", WifiScanRequest("admin", "pw"), "GET /wifi_scan.cgi?&user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"wifi result", WifiScanResultRequest("admin", "pw"),
       "GET /get_wifi_scan_result.cgi?&user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"alarm read", ParamsRequest("admin", "pw"), "GET /get_params.cgi?user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"alarm write", SetAlarmRequest(1, 0, 1, 0, "admin", "pw"),
       "GET /set_alarm.cgi?motion_armed=1&input_armed=0\t\t\t\t\t&sounddetect_armed=1&iolinkage=0&user=admin&pwd=pw "
       "HTTP/1.1\r\n\r\n"},
      {"decoder control", DecoderControlRequest(26, "&onestep=1", "admin", "pw"),
       "GET /decoder_control.cgi?command=26&onestep=1&user=admin&pwd=pw HTTP/1.1\r\n\r\n"},
      {"factory read", FactoryParamsRequest("admin", "pw"),
       "GET /get_tiborv.cgi HTTP/1.1\r\nAuthorization: Basic YWRtaW46cHc=\r\n\r\n"},
      {"factory write", SetFactoryParamsRequest("pid=P1", "admin", "pw"),
       "GET /set_tiborv_factory_params.cgi?pid=P1 HTTP/1.1\r\nAuthorization: Basic YWRtaW46cHc=\r\n\r\n"},
      {"factory reset", RestoreFactoryRequest("admin", "pw"),
       "POST /restore_factory.cgi?user=admin&pwd=pw&next_url=reboot.htm HTTP/1.1\r\n\r\n"},
      {"query values are percent-encoded", CameraParamsRequest("a b~_.-", "x&y=z/%"),
       "GET /get_camera_params.cgi?user=a%20b~_.-&pwd=x%26y%3Dz%2F%25 HTTP/1.1\r\n\r\n"},
  };
  // A mismatch is recorded and the loop goes on, so one run reports each wrong request by its
  // name.
  for (const TextCase& c : cases) EXPECT_EQ(c.built, c.expected) << c.what;
}

// Each literal is split at the field borders and joined by the compiler. The header takes 23
// bytes, with numbers low byte first: 0x01020304 is sent as 04030201. Credentials are two 13-byte
// fields, hence length 26 (1a000000); cutting each text to 12 characters leaves room for a closing
// zero.
TEST(WireTexts, CommandAndVideoPacketsAreTheCamerasOwnBytes) {
  using namespace bseries;
  //                 tag       op    0   zero      zero      length    zero
  const PacketCase cases[] = {
      {"login step 1", BuildCommand(kOpLoginStart), "4d4f5f4f" "0000" "00" "00000000" "00000000" "00000000" "00000000"},
      {"credentials", BuildCredentials("admin", "pw"),
       "4d4f5f4f" "0200" "00" "00000000" "00000000" "1a000000" "00000000"
       "61646d696e" "0000000000000000"    // "admin", zero-padded to 13 bytes
       "7077" "0000000000000000000000"},  // "pw", zero-padded to 13 bytes
      {"credentials cut to 12 characters", BuildCredentials("abcdefghijklmnopqrst", "0123456789abcdef"),
       "4d4f5f4f" "0200" "00" "00000000" "00000000" "1a000000" "00000000"
       "6162636465666768696a6b6c" "00" "303132333435363738396162" "00"},
      {"open video", BuildSwitchCommand(kOpOpenVideo),
       "4d4f5f4f" "0400" "00" "00000000" "00000000" "01000000" "00000000" "01"},
      {"stop", BuildCommand(kOpStop), "4d4f5f4f" "0600" "00" "00000000" "00000000" "00000000" "00000000"},
      {"listen on", BuildSwitchCommand(kOpListenOn),
       "4d4f5f4f" "0800" "00" "00000000" "00000000" "01000000" "00000000" "01"},
      {"listen off", BuildCommand(kOpListenOff), "4d4f5f4f" "0a00" "00" "00000000" "00000000" "00000000" "00000000"},
      {"talk on", BuildSwitchCommand(kOpTalkOn),
       "4d4f5f4f" "0b00" "00" "00000000" "00000000" "01000000" "00000000" "01"},
      {"talk off", BuildCommand(kOpTalkOff), "4d4f5f4f" "0d00" "00" "00000000" "00000000" "00000000" "00000000"},
      {"keepalive", BuildCommand(kOpKeepAlive), "4d4f5f4f" "ff00" "00" "00000000" "00000000" "00000000" "00000000"},
      {"video request", BuildVideoRequest(0x01020304),
       "4d4f5f56" "0000" "00" "00000000" "00000000" "04000000" "00000000" "04030201"},
  };
  // The whole text is compared, so a missing or extra byte at the end fails too.
  for (const PacketCase& c : cases) EXPECT_EQ(Hex(c.built), c.expected) << c.what;
}
