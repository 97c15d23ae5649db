// The texts the module reads and writes: search replies, the network-setting request, the Wi-Fi
// router list and the factory page.
#include <gtest/gtest.h>

#include <cstring>

#include "CameraReplies.h"
#include "CameraRequests.h"
#include "SearchReply.h"

namespace {

using namespace cseries;

TEST(CSeriesSearchReplies, TheAddressFollowsWhatIsConnected) {
  // Ends with a line break, so that each case can append its own lines directly.
  const std::string common = "DevName:Porch\r\nDevId:C-77\r\nPort:81\r\nAppVersion:1.2\r\nWebVersion:3.4\r\n"
                             "NetMask:255.0.0.0\r\nGateWay:10.0.0.1\r\n";
  struct Case {
    const char* name;
    std::string datagram;
    const char* address;
    bool dhcp;
    const char* dns;
  };
  const Case cases[] = {
      {"wired", common + "CableConnect:1\r\nIP:10.0.0.5\r\nIPMethod:0\r\nWifiConnect:1\r\nWiFiIP:10.0.0.6\r\n"
                         "WiFiIPMethod:1\r\nDNS0:10.0.0.2\r\n",
       "10.0.0.5", true, "10.0.0.2"},
      {"wifi", common + "CableConnect:0\r\nIP:10.0.0.5\r\nIPMethod:0\r\nWifiConnect:1\r\nWiFiIP:10.0.0.6\r\n"
                        "WiFiIPMethod:1\r\nDNS0:10.0.0.2\r\n",
       "10.0.0.6", false, "10.0.0.2"},
      {"neither", common + "IP:10.0.0.5\r\nDNS0:10.0.0.2\r\n", "0.0.0.0", false, "10.0.0.2"},
      {"no name server", common + "CableConnect:1\r\nIP:10.0.0.5\r\nIPMethod:1\r\n", "10.0.0.5", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchReply reply = ParseSearchReply(c.datagram);
    EXPECT_EQ(reply.address, c.address);
    EXPECT_EQ(reply.addressByDhcp, c.dhcp);
    EXPECT_EQ(reply.dns, c.dns);
    EXPECT_EQ(reply.name, "Porch");
    EXPECT_EQ(reply.deviceId, "C-77");
    EXPECT_EQ(reply.port, "81");
    EXPECT_EQ(reply.appVersion + "/" + reply.webVersion, "1.2/3.4");
    EXPECT_EQ(reply.mask + "/" + reply.gateway, "255.0.0.0/10.0.0.1");
  }
  // Nothing readable: the zero address and port "0"; a value without its line end is empty.
  const SearchReply bare = ParseSearchReply("DevName:cut");
  EXPECT_EQ(bare.address + "|" + bare.mask + "|" + bare.gateway + "|" + bare.port + "|" + bare.name,
            "0.0.0.0|0.0.0.0|0.0.0.0|0|");
}

// A record that passes every check; the tests below each spoil or fill a field of their own copy.
// The empty dns2 still gets its line in the request, as "DNS1:" with nothing after it.
NetworkConfig SampleNetwork() {
  NetworkConfig record{};
  std::strcpy(record.address, "192.168.1.20");
  std::strcpy(record.mask, "255.255.255.0");
  std::strcpy(record.gateway, "192.168.1.1");
  std::strcpy(record.dns1, "8.8.8.8");
  std::strcpy(record.dns2, "");
  record.addressMethod = 1;
  record.httpPort = 81;
  std::strcpy(record.deviceId, "C-77");
  std::strcpy(record.account, "admin");
  std::strcpy(record.password, "s3cret");
  return record;
}

TEST(CSeriesNetworkSetting, TheRequestCarriesTheRecordAndIsShownWithoutItsPassword) {
  std::string request;
  ASSERT_TRUE(BuildNetworkSetRequest(SampleNetwork(), sizeof(NetworkConfig), &request));
  EXPECT_EQ(request,
            "IPCamSetNetConfig\r\nVersion:1\r\nnSeq:1\r\nDevId:C-77\r\nIPMethod:1\r\nIP:192.168.1.20\r\nPort:81\r\n"
            "NetMask:255.255.255.0\r\nGateWay:192.168.1.1\r\nDNS0:8.8.8.8\r\nDNS1:\r\nusr:admin\r\npwd:s3cret\r\n"
            "SetWiFiIP:0\r\n\r\n");
  const std::string shown = WithoutPassword(request);
  EXPECT_EQ(shown.find("s3cret"), std::string::npos);
  // Only the value is taken out: the pwd line stays, and the line after it follows unchanged.
  EXPECT_NE(shown.find("\r\npwd:\r\nSetWiFiIP:0"), std::string::npos);

  NetworkConfig lineBreak = SampleNetwork();
  // Written out as it stands, this gateway would end its own line and add a second IP line to the
  // request, so the whole record is refused.
  std::strcpy(lineBreak.gateway, "1.1.1.1\r\nIP:6.6.6.6");
  EXPECT_FALSE(BuildNetworkSetRequest(lineBreak, sizeof lineBreak, &request));
  NetworkConfig fullAndBroken = SampleNetwork();
  // The account has no terminating zero, so the line break at index 5 has to be found by searching
  // the field's width.
  std::memset(fullAndBroken.account, 'a', sizeof fullAndBroken.account);
  fullAndBroken.account[5] = '\n';
  EXPECT_FALSE(BuildNetworkSetRequest(fullAndBroken, sizeof fullAndBroken, &request));
  // The size passed beside the record is checked too: 100 bytes are too few, although the record
  // itself is sound.
  EXPECT_FALSE(BuildNetworkSetRequest(SampleNetwork(), 100, &request));
}

TEST(CSeriesNetworkSetting, FieldsThatFillTheirWidthAreReadWithinIt) {
  // Without a terminating zero in any of the three fields, a read that went by the zero alone
  // would run on into whatever follows. The request must hold exactly 30, 13 and 13 characters.
  NetworkConfig full = SampleNetwork();
  std::memset(full.deviceId, 'D', sizeof full.deviceId);
  std::memset(full.account, 'a', sizeof full.account);
  std::memset(full.password, 'p', sizeof full.password);
  std::string request;
  ASSERT_TRUE(BuildNetworkSetRequest(full, sizeof full, &request));
  EXPECT_NE(request.find("\r\nDevId:" + std::string(30, 'D') + "\r\nIPMethod:"), std::string::npos);
  EXPECT_NE(request.find("\r\nusr:" + std::string(13, 'a') + "\r\npwd:" + std::string(13, 'p') + "\r\n"),
            std::string::npos);
}

TEST(CSeriesWifiRouters, EachRouterFillsOneEntryAndTheListStopsAtTheBuffersEnd) {
  // Three routers: one with a quote in its name, which is dropped, one whose 60 letters are too
  // long for either name field, and one without a name, which still takes an entry.
  const std::string reply =
      "HTTP/1.1 200 OK\r\n\r\n<RouterList><Router><Ssid>home'net</Ssid><SupportWPS>1</SupportWPS><Channel>6</Channel>"
      "</Router><Router><Ssid>" + std::string(60, 'L') + "</Ssid><Channel>11</Channel></Router>"
      "<Router><SupportWPS>0</SupportWPS></Router></RouterList>";
  WifiScanEntry entries[3];
  // Filled with a non-zero value, so that a field the parser leaves unset does not pass for a zero
  // or an empty text.
  std::memset(entries, 0x55, sizeof entries);
  ASSERT_EQ(ParseRouterList(reply, entries, 3), 3u);
  EXPECT_STREQ(entries[0].bssid, "homenet");
  EXPECT_STREQ(entries[0].ssid, "homenet");
  // Packs two fields into one number: 106 is mode 1, from SupportWPS, and channel 6.
  EXPECT_EQ(entries[0].mode * 100 + entries[0].accessPointCount, 106);
  EXPECT_EQ(std::string(entries[1].bssid), std::string(49, 'L'));  // cut to its field
  EXPECT_EQ(std::string(entries[1].ssid), std::string(29, 'L'));
  // This router has no SupportWPS, so the mode must have been set to 0: 0 * 100 + 11.
  EXPECT_EQ(entries[1].mode * 100 + entries[1].accessPointCount, 11);
  EXPECT_STREQ(entries[2].ssid, "");

  // Two entries, but the parser is told of one; the second is there to show any write beyond it.
  WifiScanEntry one[2];
  std::memset(one, 0x55, sizeof one);
  EXPECT_EQ(ParseRouterList(reply, one, 1), 1u);
  EXPECT_EQ(static_cast<unsigned char>(one[1].bssid[0]), 0x55u);  // never past the room given
}

TEST(CSeriesFactoryPage, KeysFillTheRecordAndRefusalsAreTold) {
  FactoryRecord record{};
  // An empty reply and a 401 both give 0, while a 200 reply with no blank line after its headers
  // gives -3.
  EXPECT_EQ(ParseFactoryReply("", &record), 0);
  EXPECT_EQ(ParseFactoryReply("HTTP/1.1 401 Unauthorized\r\n\r\n", &record), 0);
  EXPECT_EQ(ParseFactoryReply("HTTP/1.1 200 OK\r\nvar mid='x';", &record), -3);
  // Values are read both with quotes and without. The interval "x" is not a number and becomes -1,
  // yet the reply as a whole still succeeds.
  ASSERT_EQ(ParseFactoryReply("HTTP/1.1 200 OK\r\n\r\nvar mid='wardcams';\r\nvar pid='P-7';\r\nvar sn='SN1';\r\n"
                              "var mac='00:11';\r\nvar mac2='22:33';\r\nvar zk_ddns_svr='d.example';\r\n"
                              "var zk_ddns_port=8080;\r\nvar zk_ddns_interval=x;\r\nvar zk_ddns_name='cam';\r\n"
                              "var zk_ddns_user='du';\r\nvar zk_ddns_pwd='dp';\r\n",
                              &record),
            1);
  EXPECT_STREQ(record.pid, "P-7");
  EXPECT_STREQ(record.sn, "SN1");
  EXPECT_STREQ(record.mid, "wardcams");
  EXPECT_STREQ(record.mac, "00:11");
  EXPECT_STREQ(record.mac2, "22:33");
  EXPECT_STREQ(record.ddnsServer, "d.example");
  EXPECT_EQ(record.ddnsPort, 8080);
  EXPECT_EQ(record.ddnsInterval, -1);
  EXPECT_STREQ(record.ddnsName, "cam");
  EXPECT_STREQ(record.ddnsUser, "du");
  EXPECT_STREQ(record.ddnsPassword, "dp");

  // Written back: the unknown interval goes out as 360, values encoded.
  std::strcpy(record.ddnsPassword, "a&b");
  // Colons become %3A and the ampersand %26, so a value cannot end its own parameter early; dots
  // and hyphens stay as they are.
  EXPECT_EQ(FactoryQuery(record),
            "mac=00%3A11&mac2=22%3A33&pid=P-7&sn=SN1&mid=wardcams&zk_ddns_svr=d.example&zk_ddns_port=8080"
            "&zk_ddns_interval=360&zk_ddns_name=cam&zk_ddns_user=du&zk_ddns_pwd=a%26b");
}

}  // namespace
