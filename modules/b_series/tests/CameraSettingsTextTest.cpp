// The settings texts on their own: picture parameters and their scaling, the Wi-Fi scan reply,
// and the factory parameters with their query and what an operator may see of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CameraParams.h"
#include "CgiText.h"
#include "FactoryParams.h"
#include "WifiScanReply.h"

using namespace bseries;

// Resolution 32 becomes code 0, 8 becomes 1, and both 2 and 0 become 2; 16, unreadable text and a
// missing value all become 3. For the other fields a missing, unreadable or unknown value gives 0,
// as mode 7 and flip 9 show.
TEST(CameraParamsText, CameraValuesBecomeTheCache) {
  struct Case {
    const char* body;
    int resolution, brightness, contrast, mode, flip;
  } cases[] = {
      {"var resolution=32;var brightness=200;var contrast=3;var mode=2;var flip=3;", 0, 200, 3, 2, 3},
      {"var resolution=8;var brightness=0;var contrast=6;var mode=1;var flip=1;", 1, 0, 6, 1, 1},
      {"var resolution=2;var flip=2;", 2, 0, 0, 0, 2},
      {"var resolution=0;var mode=7;var flip=9;", 2, 0, 0, 0, 0},
      {"var resolution=16;", 3, 0, 0, 0, 0},
      {"var resolution=abc;var brightness=x;", 3, 0, 0, 0, 0},
      {"<html>nothing</html>", 3, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The parser is given the reply in upper case, so the lower-case names in the table are
    // converted first.
    const CameraParamCache cache = ParseCameraParams(UpperCase(std::string("HTTP/1.1 200 OK\r\n\r\n") + c.body));
    EXPECT_EQ(cache.resolutionCode, c.resolution);
    EXPECT_EQ(cache.brightness, c.brightness);
    EXPECT_EQ(cache.contrast, c.contrast);
    EXPECT_EQ(cache.mode, c.mode);
    EXPECT_EQ(cache.flipState, c.flip);
  }
}

TEST(CameraParamsText, ScalingAndQueries) {
  // Contrast runs from 0 to 6 in the camera and from 0 to 255 in the API, and fractions are
  // dropped: 3 * 255 / 6 = 127.5 gives 127, and back again 42 * 6 / 255 = 0.99 gives 0.
  EXPECT_EQ(ContrastToApi(3), 127);
  EXPECT_EQ(ContrastToApi(6), 255);
  EXPECT_EQ(ContrastToCamera(255), 6);
  EXPECT_EQ(ContrastToCamera(42), 0);
  EXPECT_EQ(ContrastToCamera(128), 3);
  EXPECT_EQ(CameraResolutionValue(0), 32);
  EXPECT_EQ(CameraResolutionValue(1), 8);
  EXPECT_EQ(CameraResolutionValue(2), 2);
  // The first argument contributes 1 and the second 2, each only when its low byte, read as
  // signed, is above zero: (1, 1) gives 3 and (0, 2) gives 2.
  EXPECT_EQ(FlipStateFor(1, 1), 3);
  EXPECT_EQ(FlipStateFor(1, 0), 1);
  EXPECT_EQ(FlipStateFor(0, 2), 2);
  EXPECT_EQ(FlipStateFor(0x100, 0x80), 0) << "low bytes as signed values: 0 and -128";
  EXPECT_EQ(CameraControlQuery(kParamFlip, 3), "param=5&value=3");
}

namespace {

// Fills each byte with 0x5A, so that a field the parser never wrote (0x5A5A5A5A as an int) can be
// told from one it set to zero.
WifiScanResult Untouched() {
  WifiScanResult record;
  std::memset(&record, 0x5A, sizeof record);
  return record;
}

std::string Entry(int i, const std::string& bssid, const std::string& ssid, int mode) {
  const std::string n = std::to_string(i);
  return "var ap_bssid[" + n + "]='" + bssid + "';\r\nvar ap_ssid[" + n + "]='" + ssid + "';\r\nvar ap_mode[" + n +
         "]=" + std::to_string(mode) + ";\r\n";
}

}  // namespace

// The reply announces and holds 60 networks. Each filled entry carries the capped count of 50, not
// the announced 60.
TEST(WifiScanText, AtMostFiftyEntriesAreFilledAndCounted) {
  std::string reply = "HTTP/1.1 200 OK\r\n\r\nvar ap_number=60;\r\n";
  for (int i = 0; i < 60; ++i) reply += Entry(i, "aa:bb:cc:00:00:" + std::to_string(i), "net" + std::to_string(i), i % 3);
  WifiScanResult record = Untouched();
  ASSERT_TRUE(ParseWifiScan(reply, &record));
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(record.entries[i].bssid), "aa:bb:cc:00:00:" + std::to_string(i));
    EXPECT_EQ(std::string(record.entries[i].ssid), "net" + std::to_string(i));
    EXPECT_EQ(record.entries[i].mode, i % 3);
    EXPECT_EQ(record.entries[i].accessPointCount, 50);
  }
}

// Entry 1 lacks its BSSID and entry 3 breaks off inside it, yet entry 2 is still read: a gap does
// not end the parsing. The count stays at the announced 4 although only two entries are filled.
// Oversized texts are cut to 29 characters for the SSID and 49 for the BSSID.
TEST(WifiScanText, MissingCutAndOversizedFieldsStayInBounds) {
  const std::string longSsid(100, 's');
  std::string reply = "var ap_number=4;\r\n" + Entry(0, "00:00:00:00:00:01", longSsid, 1) +
                      "var ap_ssid[1]='no bssid';\r\n" + Entry(2, std::string(80, 'b'), "x", 2) +
                      "var ap_bssid[3]='cut off";  // the reply ended here
  WifiScanResult record = Untouched();
  ASSERT_TRUE(ParseWifiScan(reply, &record));
  EXPECT_EQ(record.entries[0].accessPointCount, 4);
  EXPECT_EQ(std::string(record.entries[0].ssid), std::string(29, 's'));
  EXPECT_EQ(record.entries[1].accessPointCount, 0x5A5A5A5A) << "an entry without a BSSID is left alone";
  EXPECT_EQ(std::string(record.entries[2].bssid), std::string(49, 'b'));
  EXPECT_EQ(record.entries[3].accessPointCount, 0x5A5A5A5A) << "a value cut off with the reply is missing";

  for (const char* malformed : {"<html>busy</html>", "var ap_number=;", "var ap_number=-3;var ap_bssid[0]='a';"}) {
    SCOPED_TRACE(malformed);
    WifiScanResult other = Untouched();
    const bool named = ParseWifiScan(malformed, &other);
    // Two outcomes are accepted for each text: either the parser returns false and leaves the
    // record alone, or it returns true and writes a count of 0 without filling any entry.
    if (!named) {
      EXPECT_EQ(other.entries[0].accessPointCount, 0x5A5A5A5A);
    } else {
      EXPECT_EQ(other.entries[0].accessPointCount, 0) << "a negative number gives no entries";
      EXPECT_EQ(other.entries[0].bssid[0], 0x5A);
    }
  }
}

// The serial number in the reply is not taken over, so the one already in the record survives. The
// interval is stored in hundreds, 3600 becoming 36, and the 40-character host name is cut to 29.
TEST(FactoryParamsText, ReplyFillsTheRecordOnlyWhenRead) {
  FactoryConfig record{};
  std::strcpy(record.serialNumber, "kept");
  const std::string reply =
      "HTTP/1.1 200 OK\r\n\r\nvar pid='P-1';\r\nvar sn='ignored';\r\nvar mid='M-2';\r\nvar zk_ddns_svr='dns.example';"
      "\r\nvar zk_ddns_port=8245;\r\nvar zk_ddns_interval=3600;\r\nvar zk_ddns_name='" + std::string(40, 'n') +
      "';\r\nvar zk_ddns_user='u';\r\nvar zk_ddns_pwd='p';\r\n";
  ASSERT_EQ(ParseFactoryParams(reply, &record), 1);
  EXPECT_STREQ(record.productId, "P-1");
  EXPECT_STREQ(record.modelId, "M-2");
  EXPECT_STREQ(record.serialNumber, "kept");
  EXPECT_STREQ(record.ddnsServer, "dns.example");
  EXPECT_EQ(record.ddnsPort, 8245);
  EXPECT_EQ(record.ddnsInterval, 36);
  EXPECT_EQ(std::string(record.ddnsHost), std::string(29, 'n'));
  EXPECT_STREQ(record.ddnsPassword, "p");

  FactoryConfig other{};
  ASSERT_EQ(ParseFactoryParams("HTTP/1.1 200 OK\r\n\r\nvar pid='x';", &other), 1);
  EXPECT_EQ(other.ddnsInterval, -1) << "no interval is unknown";

  // Starts as a copy of the filled record, so the comparison at the end shows that none of the
  // three failing calls changed a field. A 401 or an empty reply gives 0; text without an HTTP
  // status line gives -3, even though it names a pid.
  FactoryConfig refused = record;
  EXPECT_EQ(ParseFactoryParams("HTTP/1.1 401 Unauthorized\r\n\r\n", &refused), 0);
  EXPECT_EQ(ParseFactoryParams("", &refused), 0);
  EXPECT_EQ(ParseFactoryParams("var pid='x';", &refused), -3);
  EXPECT_EQ(std::memcmp(&refused, &record, sizeof record), 0);
}

// Reserved characters inside a value are encoded, since a bare & in the serial number would start
// a new parameter. The interval is scaled back up, 36 * 100 = 3600.
TEST(FactoryParamsText, QueryEncodesValuesAndScalesTheInterval) {
  FactoryConfig record{};
  std::strcpy(record.productId, "P 1");
  std::strcpy(record.serialNumber, "S&2");
  std::strcpy(record.modelId, "M");
  std::strcpy(record.ddnsServer, "dns.example");
  record.ddnsPort = 8245;
  record.ddnsInterval = 36;
  std::strcpy(record.ddnsHost, "cam");
  std::strcpy(record.ddnsAccount, "u");
  std::strcpy(record.ddnsPassword, "p=w");
  EXPECT_EQ(FactoryParamsQuery(record),
            "pid=P%201&sn=S%262&mid=M&zk_ddns_svr=dns.example&zk_ddns_port=8245&zk_ddns_interval=3600"
            "&zk_ddns_name=cam&zk_ddns_user=u&zk_ddns_pwd=p%3Dw");
  // The mac parameter was left out above while the address was empty; once set, it goes between
  // mid and the server. An unknown interval of -1 is sent as 360, not as -100.
  std::strcpy(record.macAddress, "00:11");
  record.ddnsInterval = -1;
  const std::string query = FactoryParamsQuery(record);
  EXPECT_NE(query.find("&mid=M&mac=00%3A11&zk_ddns_svr="), std::string::npos) << query;
  EXPECT_NE(query.find("&zk_ddns_interval=360&"), std::string::npos) << query;
}

TEST(FactoryParamsText, OperatorSeesNoSecret) {
  const std::string request =
      "GET /set_tiborv_factory_params.cgi?pid=P&zk_ddns_user=u&zk_ddns_pwd=hidden1 HTTP/1.1\r\n"
      "Authorization: Basic YWRtaW46c2VjcmV0\r\n\r\n";
  // Only the request line is kept, so the Authorization header disappears with the rest. The mask
  // ends at the next & or space, leaving the HTTP version and later parameters readable.
  EXPECT_EQ(MaskedRequestLine(request), "GET /set_tiborv_factory_params.cgi?pid=P&zk_ddns_user=u&zk_ddns_pwd=*** HTTP/1.1");
  EXPECT_EQ(MaskedRequestLine("GET /x.cgi?user=a&pwd=b&loginpas=c&next=1 HTTP/1.1\r\n\r\n"),
            "GET /x.cgi?user=a&pwd=***&loginpas=***&next=1 HTTP/1.1");
}

// Upper and lower case both count, and a character may follow the word. In the failing reply the
// OK of the status line stands about 50 characters before the end, too far away to pass as a
// confirmation.
TEST(FactoryParamsText, WriteIsConfirmedByOkNearTheEnd) {
  EXPECT_TRUE(FactoryWriteConfirmed("HTTP/1.1 200 OK\r\n\r\nSet OK"));
  EXPECT_TRUE(FactoryWriteConfirmed("...\r\n\r\nresult: ok."));
  EXPECT_FALSE(FactoryWriteConfirmed("HTTP/1.1 200 OK\r\n\r\n" + std::string(40, '.') + "failed"));
  EXPECT_FALSE(FactoryWriteConfirmed(""));
}
