// LAN search and network settings through Switchyard, with the search destination seam
// sending to the fake camera's search responder on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceModule.h"
#include "LiveRoadFixture.h"
#include "b_camera/SearchResponder.h"

using testing_support::WaitUntil;

namespace {

// A copy of what one callback delivered, so the checks do not depend on the search block after the
// callback has returned.
struct Found {
  char letter;
  std::vector<std::string> texts;
  uint8_t flag;
  uint8_t raw6[4];
};

// Guards g_found, which the search callback fills while the test polls it.
std::mutex g_mutex;
std::vector<Found> g_found;

void __stdcall OnFound(char letter, void* block, void* user) {
  const auto* search = static_cast<const DeviceSearchBlock*>(block);
  Found found{letter, {}, 0, {}};
  // These nine items are read as text and keep this order in the expected list below. The flag and
  // the raw bytes are not text, so they are taken separately.
  for (int i : {0, 1, 2, 3, 4, 5, 8, 9, 10}) found.texts.push_back(search->items[i]);
  found.flag = static_cast<uint8_t>(search->items[DeviceSearchBlock::kFlag][0]);
  // Copied as four bytes because the field is binary: a zero in it would end a string copy early.
  std::memcpy(found.raw6, search->items[DeviceSearchBlock::kRaw6], 4);
  std::lock_guard<std::mutex> hold(g_mutex);
  // Only a call that brings back the registered user pointer is recorded, so a lost pointer shows
  // up as a wait that runs out.
  if (user == &g_found) g_found.push_back(found);
}

class SearchThroughModule : public LiveRoad {
 protected:
  // The responder must be up before the seam is set, because the destination text comes from it,
  // and the seam must be set before a test sends its first probe.
  void SetUp() override {
    LiveRoad::SetUp();
    ASSERT_TRUE(responder_.Ok());
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder_.Destination().c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
    LiveRoad::TearDown();
  }
  fakes::SearchResponder responder_{"127.0.0.1", 0};
};

// Value-initialised, so the fields not set here are zero. The address, device id and port are
// found again in the packets checked below.
NetworkConfig NewSettings() {
  NetworkConfig config{};
  std::strcpy(config.address, "192.168.7.20");
  std::strcpy(config.mask, "255.255.255.0");
  std::strcpy(config.gateway, "192.168.7.1");
  std::strcpy(config.dns1, "192.168.7.1");
  std::strcpy(config.deviceId, "CAM-0042");
  std::strcpy(config.account, "admin");
  std::strcpy(config.password, "secret");
  config.httpPort = 8080;
  return config;
}

}  // namespace

TEST_F(SearchThroughModule, CamerasAnsweringTheProbeAreReportedThroughTheSearchCallback) {
  const uint8_t address[4] = {127, 0, 0, 1};
  std::vector<uint8_t> answer = fakes::SearchResponder::MakeAnswer("CAM-0042", "porch", address, camera_.Port(), 3);
  // Marks one byte of the raw answer; it must come out as the first byte of the raw6 item.
  answer[77] = 0xAB;
  responder_.AddAnswer(answer);

  EXPECT_EQ(Qiv_SearchDevice('B'), 0) << "no search callback yet";
  // Gives a probe sent by mistake time to arrive; without the pause the empty check could pass too
  // early.
  Sleep(100);
  EXPECT_TRUE(responder_.Received().empty());

  EXPECT_EQ(Qiv_SetSearchCallBack('B', nullptr, nullptr), 0);
  ASSERT_EQ(Qiv_SetSearchCallBack('B', &OnFound, &g_found), 1);
  ASSERT_EQ(Qiv_SearchDevice('B'), 1);
  ASSERT_TRUE(WaitUntil([] {
    std::lock_guard<std::mutex> hold(g_mutex);
    return !g_found.empty();
  }));
  std::lock_guard<std::mutex> hold(g_mutex);
  const Found& found = g_found[0];
  EXPECT_EQ(found.letter, 'B');
  // The port arrives as decimal text, and items 4 and 5 are empty. The mask, gateway and DNS
  // values were not passed in above; they come from the answer that MakeAnswer builds.
  EXPECT_EQ(found.texts, (std::vector<std::string>{"porch", "CAM-0042", "127.0.0.1", std::to_string(camera_.Port()), "",
                                                   "", "255.255.255.0", "192.168.1.1", "8.8.4.4"}));
  EXPECT_EQ(found.flag, 3);
  EXPECT_EQ(found.raw6[0], 0xAB);
}

TEST_F(SearchThroughModule, NetworkSettingsGoOutAfterAProbeWithOrWithoutALogin) {
  ASSERT_EQ(Qiv_SetSearchCallBack('B', &OnFound, &g_found), 1);
  ASSERT_EQ(Qiv_SearchDevice('B'), 1);
  // Waiting for the probe fixes its place as packet 0, so the two settings packets are known to be
  // 1 and 2.
  ASSERT_TRUE(WaitUntil([&] { return responder_.Received().size() == 1; }));

  NetworkConfig config = NewSettings();
  const LoginHandle handle = LogIn(camera_);
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_NETWORK, &config, sizeof config), 1);

  // Without a login the caller names the series letter; the dispatcher hands it on unchanged.
  std::strcpy(config.address, "192.168.7.21");
  EXPECT_EQ(Qiv_SetConfig('B', CFG_NETWORK, &config, sizeof config), 1);
  EXPECT_EQ(Qiv_SetConfig('B', CFG_VIDEO_COLOR, &config, sizeof config), 0) << "needs a session";
  // The module on its own takes any handle below the login range the same way.
  HMODULE library = GetModuleHandleA("B_QivSDK.dll");
  // The cast goes through void* because a direct cast between unrelated function pointer types
  // draws a compiler warning.
  auto create = reinterpret_cast<CreateModuleInstanceFn>(
      reinterpret_cast<void*>(GetProcAddress(library, "CreateModuleInstance")));
  ASSERT_NE(create, nullptr);
  CDeviceModule* module = nullptr;
  ASSERT_EQ(create(&module), 1);
  // Unusable address text must be refused before anything is sent, so this call adds no packet to
  // the count below.
  std::strcpy(config.address, "not an address");
  EXPECT_EQ(module->SetConfig(0, CFG_NETWORK, &config, sizeof config), 0);
  delete module;

  // Three packets are due: the probe and two settings. The short pause that follows lets an
  // unwanted fourth one arrive and fail the exact count.
  ASSERT_TRUE(WaitUntil([&] { return responder_.Received().size() == 3; }));
  Sleep(100);
  const auto received = responder_.Received();
  ASSERT_EQ(received.size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    const std::vector<uint8_t>& packet = received[i].bytes;
    ASSERT_EQ(packet.size(), 87u);
    EXPECT_EQ(std::string(packet.begin(), packet.begin() + 4), "MO_I");
    EXPECT_EQ(packet[4], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[27])), "CAM-0042");
    EXPECT_EQ(packet[66], 192);
    EXPECT_EQ(packet[69], i == 1 ? 20 : 21);
    // The port travels high byte first: 8080 is 0x1F90, so byte 82 is 0x1F and byte 83 is 0x90.
    // The shift binds tighter than the bitwise or.
    EXPECT_EQ(packet[82] << 8 | packet[83], 8080);
  }
}
