/*
 * Checks the LAN search from the bytes of its probe to the results its receiver gets, and the
 * packet that gives a camera new network settings. The fixture opens a fake responder on loopback
 * and puts its address in an environment variable, which is where Send aims the probe. Answers are
 * then parsed and handed to the receiver until the window closes, so tests wait for Listening to
 * turn false before they read the results. A receiver must be set before Send, and a probe must
 * have gone out before settings can be sent.
 */
#include "HttpCameraSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "b_camera/SearchResponder.h"
#include "NetworkSettingsPacket.h"
#include "SearchPackets.h"
#include "support/TempDir.h"

namespace {

// Collection windows are short for tests but long enough that a busy machine still gets every
// answer in.
constexpr unsigned kWindowMs = 1500;

using bseries::CHttpCameraSearch;
using bseries::SearchReply;
using testing_support::WaitUntil;

const uint8_t kCameraAddress[4] = {192, 168, 1, 77};

TEST(SearchPacketsTest, ProbeIsTheFixedTwentySevenBytes) {
  // After the four letters the bytes are zero except for byte 15, which is 4, and byte 26, the
  // last, which is 1.
  const std::vector<uint8_t> expected = {'M', 'O', '_', 'I', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,   4,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(bseries::BuildSearchProbe(), expected);
}

TEST(SearchPacketsTest, ReplyFieldsAreReadBoundedAtTheirOffsets) {
  // The id takes all its 13 bytes and the name is 21 characters long, so a read that ran on to the
  // next NUL would pull in the neighbouring fields. Port 0x1F90 is 8080 and is reported as decimal
  // text.
  std::vector<uint8_t> answer = fakes::SearchResponder::MakeAnswer("ABCDEFGHIJKLM", std::string(21, 'n'),
                                                                kCameraAddress, 0x1F90, 0x5A);
  // These marks pin the raw fields by position: raw1 is read from bytes 77 to 80 and raw2 starts
  // at byte 81, which makes byte 84 its fourth. Both must be followed by a zero.
  answer[77] = 'x';
  answer[80] = 'y';
  answer[84] = 'z';
  answer.resize(300, 0xEE);  // a longer datagram is read the same way
  SearchReply reply;
  ASSERT_TRUE(bseries::ParseSearchReply(answer.data(), answer.size(), &reply));
  EXPECT_STREQ(reply.deviceId, "ABCDEFGHIJKLM");  // 13 characters with no NUL after them
  EXPECT_STREQ(reply.name, std::string(21, 'n').c_str());
  EXPECT_STREQ(reply.address, "192.168.1.77");
  EXPECT_STREQ(reply.mask, "255.255.255.0");
  EXPECT_STREQ(reply.gateway, "192.168.1.1");
  EXPECT_STREQ(reply.dns, "8.8.4.4");
  EXPECT_STREQ(reply.port, "8080");
  EXPECT_EQ(std::memcmp(reply.raw1, "x\0\0y", 4), 0);
  EXPECT_EQ(reply.raw1[4], 0);
  EXPECT_EQ(reply.raw2[3], 'z');
  EXPECT_EQ(reply.raw2[4], 0);
  EXPECT_EQ(reply.flag[0], 0x5A);
  EXPECT_EQ(reply.flag[1], 0);

  // The flag is at offset 87, so an answer needs at least 88 bytes. The reply still holds the
  // first parse at this point, and the failed one must clear it.
  EXPECT_FALSE(bseries::ParseSearchReply(answer.data(), 87, &reply)) << "too short for the flag byte";
  EXPECT_STREQ(reply.deviceId, "");
}

// Collects what the search reports, as the module's trampoline would.
class Results {
 public:
  // The id is stored before the throw, so a test can see which answer the receiver failed on. The
  // lock is released as the exception leaves, so Ids can still be called.
  static void Collect(const SearchReply& reply, void* self) {
    auto* results = static_cast<Results*>(self);
    std::lock_guard<std::mutex> hold(results->mutex_);
    results->ids_.push_back(reply.deviceId);
    if (results->throwAfterFirst_ && results->ids_.size() == 1) throw std::runtime_error("receiver failed");
  }
  std::vector<std::string> Ids() {
    std::lock_guard<std::mutex> hold(mutex_);
    return ids_;
  }
  bool throwAfterFirst_ = false;

 private:
  std::mutex mutex_;
  std::vector<std::string> ids_;
};

// Sets the search destination for as long as the object lives. The destructor removes the variable
// and does not put an earlier value back, so a test that nests a second one does its sending
// inside the inner scope.
class SearchDestinationSeam {
 public:
  explicit SearchDestinationSeam(const std::string& value) {
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", value.c_str());
  }
  ~SearchDestinationSeam() { SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr); }
};

// The order of members matters: camera_ must be bound before seam_ asks for its destination,
// because port 0 lets the system choose a free port. Each test keeps its search as a local, so
// that is gone before results_ is destroyed.
class HttpCameraSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(camera_.Ok()); }

  fakes::SearchResponder camera_{"127.0.0.1", 0};
  SearchDestinationSeam seam_{camera_.Destination()};
  Results results_;
};

TEST_F(HttpCameraSearchTest, EveryUsableAnswerWithinTheWindowIsReported) {
  const std::vector<uint8_t> answer = fakes::SearchResponder::MakeAnswer("CAM001", "door", kCameraAddress, 80, 1);
  camera_.AddAnswer(answer);
  camera_.AddAnswer(std::vector<uint8_t>(answer.begin(), answer.end() - 1));  // one byte short: dropped
  camera_.AddAnswer(answer);  // the same camera twice gives two results

  CHttpCameraSearch search(kWindowMs);
  search.SetReceiver(&Results::Collect, &results_);
  ASSERT_EQ(search.Send(0), 1);
  // Waiting for the window to close, not for two results, means that a wrongly accepted short
  // answer would be counted too.
  ASSERT_TRUE(WaitUntil([&] { return !search.Listening(); }));
  EXPECT_EQ(results_.Ids(), (std::vector<std::string>{"CAM001", "CAM001"}));

  const auto received = camera_.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].bytes, bseries::BuildSearchProbe());
}

// Send returns 0 in both cases. The second uses the fake's real port with an address outside
// loopback, so the address alone is what rules it out.
TEST_F(HttpCameraSearchTest, NothingIsSentWithoutAReceiverOrWithANonLoopbackSeam) {
  CHttpCameraSearch search(kWindowMs);
  EXPECT_EQ(search.Send(0), 0);
  search.SetReceiver(&Results::Collect, &results_);
  {
    SearchDestinationSeam elsewhere("10.1.2.3:" + std::to_string(camera_.Port()));
    EXPECT_EQ(search.Send(0), 0);
  }
  // Gives a datagram sent by mistake time to arrive before the list is checked for being empty.
  Sleep(150);
  EXPECT_TRUE(camera_.Received().empty());
  EXPECT_FALSE(search.Listening());
}

// A second probe closes the first one's socket: late answers to the first are not read, and the
// second probe's answers arrive in a window restarted for it.
TEST_F(HttpCameraSearchTest, EachProbeReplacesThePreviousProbesSocket) {
  CHttpCameraSearch search(kWindowMs);
  search.SetReceiver(&Results::Collect, &results_);
  ASSERT_EQ(search.Send(0), 1);
  ASSERT_EQ(search.Send(0), 1);
  ASSERT_TRUE(WaitUntil([&] { return camera_.Received().size() == 2; }));
  const auto probes = camera_.Received();
  // Different source ports show that each probe had a socket of its own, and they let the fake
  // answer one probe and not the other.
  ASSERT_NE(probes[0].from.sin_port, probes[1].from.sin_port);
  Sleep(150);  // the listener has moved to the newest socket

  camera_.SendTo(fakes::SearchResponder::MakeAnswer("OLD", "a", kCameraAddress, 80, 0), probes[0].from);
  camera_.SendTo(fakes::SearchResponder::MakeAnswer("NEW", "b", kCameraAddress, 80, 0), probes[1].from);
  ASSERT_TRUE(WaitUntil([&] { return !search.Listening(); }));
  EXPECT_EQ(results_.Ids(), std::vector<std::string>{"NEW"});
}

// Both answers are queued before the probe, so the second is there to be read after the first call
// has thrown. The exception must not reach the test, and later probes are refused until a receiver
// is set again.
TEST_F(HttpCameraSearchTest, AReceiverThatThrowsGetsNothingMore) {
  camera_.AddAnswer(fakes::SearchResponder::MakeAnswer("ONE", "a", kCameraAddress, 80, 0));
  camera_.AddAnswer(fakes::SearchResponder::MakeAnswer("TWO", "b", kCameraAddress, 80, 0));
  results_.throwAfterFirst_ = true;
  CHttpCameraSearch search(kWindowMs);
  search.SetReceiver(&Results::Collect, &results_);
  ASSERT_EQ(search.Send(0), 1);
  ASSERT_TRUE(WaitUntil([&] { return !search.Listening(); }));
  EXPECT_EQ(results_.Ids(), std::vector<std::string>{"ONE"});
  EXPECT_EQ(search.Send(0), 0) << "the receiver was cleared";
}

// The values press on the limits of the packet: an id longer than its 13 bytes, an account that
// fills its field, an empty DNS address and a port wider than 16 bits.
NetworkConfig SampleNetworkConfig() {
  NetworkConfig config{};
  std::strcpy(config.address, "192.168.1.90");
  std::strcpy(config.mask, "255.255.255.0");
  std::strcpy(config.gateway, "192.168.1.1");
  std::strcpy(config.dns1, "");
  std::strcpy(config.deviceId, "CAM001-LONGER-THAN-13");
  std::memcpy(config.account, "administrator", 13);  // fills the field, no NUL
  std::strcpy(config.password, "s3cret");
  config.httpPort = 0x12345678;
  return config;
}

TEST(NetworkSettingsPacketTest, RecordBecomesTheEightySevenBytePacket) {
  uint8_t packet[bseries::kNetworkSettingsBytes];
  ASSERT_TRUE(bseries::BuildNetworkSettingsPacket(SampleNetworkConfig(), packet));
  // The fields follow each other without gaps: 27 + 13 = 40 for the account, 53 for the password,
  // 66 for the four addresses and 82 for the port. The id is cut to "CAM001-LONGER", the empty DNS
  // becomes four zeros, and of port 0x12345678 the low 16 bits remain.
  std::vector<uint8_t> expected(87, 0);
  std::memcpy(expected.data(), "MO_I", 4);
  expected[4] = 2;
  expected[15] = 64;
  expected[26] = 1;
  std::memcpy(&expected[27], "CAM001-LONGER", 13);
  std::memcpy(&expected[40], "administrator", 13);
  std::memcpy(&expected[53], "s3cret", 6);
  const uint8_t addresses[16] = {192, 168, 1, 90, 255, 255, 255, 0, 192, 168, 1, 1, 0, 0, 0, 0};
  std::memcpy(&expected[66], addresses, 16);
  expected[82] = 0x56;  // port, high byte first
  expected[83] = 0x78;
  EXPECT_EQ(std::vector<uint8_t>(packet, packet + 87), expected);
}

TEST(NetworkSettingsPacketTest, MalformedAddressesAreRefused) {
  // An empty gateway is accepted but an empty address is not. The rest must be exactly four
  // numbers up to 255, with nothing before or after them.
  struct Case {
    const char* address;
    const char* gateway;
    bool ok;
  } cases[] = {
      {"10.0.0.5", "", true},     {"", "", false},           {"10.0.0", "", false},
      {"10.0.0.256", "", false},  {"10.0.0.5x", "", false},  {"10.0.0.5", "1.2.3", false},
      {"1.2.3.4.5", "", false},   {" 1.2.3.4", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    NetworkConfig config = SampleNetworkConfig();
    std::strcpy(config.address, c.address);
    std::strcpy(config.gateway, c.gateway);
    uint8_t packet[bseries::kNetworkSettingsBytes];
    EXPECT_EQ(bseries::BuildNetworkSettingsPacket(config, packet), c.ok);
  }
}

TEST_F(HttpCameraSearchTest, NetworkSettingsGoToTheLastProbesDestination) {
  CHttpCameraSearch search(200);
  const NetworkConfig config = SampleNetworkConfig();
  EXPECT_EQ(bseries::SendNetworkConfig(search, config), 0) << "no probe yet";
  search.SetReceiver(&Results::Collect, &results_);
  ASSERT_EQ(search.Send(0), 1);
  EXPECT_EQ(bseries::SendNetworkConfig(search, config), 1);
  NetworkConfig bad = config;
  std::strcpy(bad.address, "nowhere");
  EXPECT_EQ(bseries::SendNetworkConfig(search, bad), 0);

  ASSERT_TRUE(WaitUntil([&] { return camera_.Received().size() == 2; }));
  // Datagram 0 is the probe and datagram 1 the settings. The pause leaves time for a third, which
  // the record with the bad address must not cause.
  Sleep(100);
  const auto received = camera_.Received();
  ASSERT_EQ(received.size(), 2u) << "the refused record sent nothing";
  uint8_t expected[bseries::kNetworkSettingsBytes];
  ASSERT_TRUE(bseries::BuildNetworkSettingsPacket(config, expected));
  EXPECT_EQ(received[1].bytes, std::vector<uint8_t>(expected, expected + 87));
}

}  // namespace
