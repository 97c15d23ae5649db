// The LAN search and the network setting against a camera's search side. Run on loopback
// through the search-destination seam, or (netns) as a real broadcast.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <mutex>

#include <atomic>
#include <string>
#include <thread>

#include "ModuleFixture.h"
#include "WinsockSession.h"
#include "c_camera/CCameraPages.h"
#include "support/TempDir.h"

namespace {

using cseries::CRtspCameraModule;

struct Found {
  std::vector<std::string> texts;  // the eleven texts of the block
  int flag;
};

class SearchLog {
 public:
  static void __stdcall OnSearch(char letter, void* block, void* user) {
    auto* log = static_cast<SearchLog*>(user);
    const auto* found = static_cast<const DeviceSearchBlock*>(block);
    if (letter != 'C') return;
    Found entry;
    for (int i = 0; i < DeviceSearchBlock::kFlag; ++i) entry.texts.push_back(found->items[i]);
    entry.flag = *found->items[DeviceSearchBlock::kFlag];
    std::lock_guard<std::mutex> hold(log->mutex_);
    log->found_.push_back(entry);
  }
  std::vector<Found> All() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return found_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Found> found_;
};

NetworkConfig Network(const char* password) {
  NetworkConfig record{};
  std::strcpy(record.address, "127.0.0.9");
  std::strcpy(record.mask, "255.0.0.0");
  std::strcpy(record.gateway, "127.0.0.1");
  record.httpPort = 81;
  std::strcpy(record.deviceId, "C-77");
  std::strcpy(record.account, "admin");
  std::strcpy(record.password, password);
  return record;
}

void RunSearch(const char* bindAddress, bool throughSeam) {
  fakes::CSearchResponder camera(bindAddress, 9002);
  ASSERT_TRUE(camera.Ok());
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", throughSeam ? camera.Destination().c_str() : nullptr);
  testing_support::TempDir folder;
  const std::string boxes = folder.File("boxes.log");
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxes.c_str());

  CRtspCameraModule module;
  SearchLog log;
  EXPECT_EQ(module.SearchDevice(), 0);  // nobody to tell
  NetworkConfig record = Network("s3cret");
  EXPECT_EQ(module.SetConfig('C', CFG_NETWORK, &record, sizeof record), 0);  // no search yet
  EXPECT_TRUE(camera.Received().empty());

  camera.AddReply("DevName:Porch\r\nDevId:C-77\r\nCableConnect:1\r\nIP:127.0.0.9\r\nIPMethod:0\r\nPort:81\r\n"
                  "AppVersion:1.2\r\nWebVersion:3.4\r\nNetMask:255.0.0.0\r\nGateWay:127.0.0.1\r\nDNS0:127.0.0.53\r\n");
  camera.AddReply("DevName:Yard\r\nDevId:C-78\r\nWifiConnect:0\r\nPort:82\r\n");
  EXPECT_EQ(module.SetSearchCallBack(nullptr, &log), 0);
  ASSERT_EQ(module.SetSearchCallBack(&SearchLog::OnSearch, &log), 1);
  ASSERT_EQ(module.SearchDevice(), 1);
  ASSERT_TRUE(Eventually([&] { return log.All().size() == 2; }));
  // A second search while the first still collects gets its own answers.
  ASSERT_EQ(module.SearchDevice(), 1);
  ASSERT_TRUE(Eventually([&] { return log.All().size() == 4; }));

  const std::vector<fakes::SearchResponder::Datagram> probes = camera.Received();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(std::string(probes[0].bytes.begin(), probes[0].bytes.end()), "IPCamSearch\r\nVersion:1\r\nnSeq:1\r\n");
  EXPECT_EQ(ntohs(probes[0].from.sin_port), 9003);

  const std::vector<Found> found = log.All();
  EXPECT_EQ(found[0].texts, (std::vector<std::string>{"Porch", "C-77", "127.0.0.9", "81", "", "", "1.2", "3.4",
                                                      "255.0.0.0", "127.0.0.1", "127.0.0.53"}));
  EXPECT_EQ(found[0].flag, 1);
  EXPECT_EQ(found[1].texts, (std::vector<std::string>{"Yard", "C-78", "0.0.0.0", "82", "", "", "", "", "0.0.0.0",
                                                      "0.0.0.0", ""}));
  EXPECT_EQ(found[1].flag, 0);

  // The network setting goes to the camera of the search; a refusal is shown without the password.
  EXPECT_EQ(module.SetConfig('C', CFG_NETWORK, &record, sizeof record), 1);
  camera.SetRefusing(true);
  EXPECT_EQ(module.SetConfig('C', CFG_NETWORK, &record, sizeof record), 0);
  const std::vector<fakes::SearchResponder::Datagram> all = camera.Received();
  ASSERT_EQ(all.size(), 4u);
  const std::string setting(all[2].bytes.begin(), all[2].bytes.end());
  EXPECT_EQ(setting.compare(0, 40, "IPCamSetNetConfig\r\nVersion:1\r\nnSeq:1\r\nDe"), 0);
  EXPECT_NE(setting.find("\r\npwd:s3cret\r\n"), std::string::npos);
  const std::string shown = testing_support::ReadFileBytes(boxes);
  EXPECT_NE(shown.find("IPCamSetNetConfig"), std::string::npos);
  EXPECT_EQ(shown.find("s3cret"), std::string::npos);
}

// A network setting that waits for a camera's answer holds up no other search call meanwhile:
// a new search goes out at once (taking the search port, it ends the setting's wait), and the
// setting ends as sent.
TEST(CSeriesSearch, ASettingAwaitingItsAnswerHoldsUpNoOtherSearchCall) {
  wv::WinsockSession winsock;
  SOCKET silent = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int length = sizeof address;
  getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
  const DWORD wait = 30000;
  setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
  const std::string destination = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", destination.c_str());

  CRtspCameraModule module;
  SearchLog log;
  ASSERT_EQ(module.SetSearchCallBack(&SearchLog::OnSearch, &log), 1);
  ASSERT_EQ(module.SearchDevice(), 1);
  char datagram[2048];
  ASSERT_GT(recv(silent, datagram, sizeof datagram, 0), 0) << "the probe";

  NetworkConfig record = Network("s3cret");
  std::atomic<int> set{-1};
  std::thread setting([&] { set = module.SetConfig('C', CFG_NETWORK, &record, sizeof record); });
  ASSERT_GT(recv(silent, datagram, sizeof datagram, 0), 0) << "the setting";
  const ULONGLONG before = GetTickCount64();
  EXPECT_EQ(module.SearchDevice(), 1);
  EXPECT_LT(GetTickCount64() - before, 1000u) << "the search waited for the setting's answer";
  setting.join();
  EXPECT_EQ(set, 1);
  closesocket(silent);
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
}

TEST(CSeriesSearch, RepliesReachTheCallbackAndTheNetworkSettingIsAnswered) { RunSearch("127.0.0.1", true); }

// A client whose callback throws: the search thread survives it and sends that client nothing
// more until its callback is registered again.
TEST(CSeriesSearch, ACallbackThatThrowsIsUnregisteredUntilSetAgain) {
  fakes::CSearchResponder camera("127.0.0.1", 9002);
  ASSERT_TRUE(camera.Ok());
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", camera.Destination().c_str());
  camera.AddReply("DevName:Porch\r\nDevId:C-77\r\nPort:81\r\n");
  camera.AddReply("DevName:Yard\r\nDevId:C-78\r\nPort:82\r\n");

  static std::atomic<int> throwingCalls{0};
  struct Throwing {
    static void __stdcall OnSearch(char, void*, void*) {
      ++throwingCalls;
      throw std::runtime_error("client callback failed");
    }
  };
  CRtspCameraModule module;
  ASSERT_EQ(module.SetSearchCallBack(&Throwing::OnSearch, nullptr), 1);
  ASSERT_EQ(module.SearchDevice(), 1);
  ASSERT_TRUE(Eventually([&] { return throwingCalls.load() >= 1; }));
  // Unregistered: a search has nobody to tell, and the other reply of the first one never came.
  ASSERT_TRUE(Eventually([&] { return module.SearchDevice() == 0; }));
  EXPECT_EQ(throwingCalls.load(), 1);

  SearchLog log;
  ASSERT_EQ(module.SetSearchCallBack(&SearchLog::OnSearch, &log), 1);
  ASSERT_EQ(module.SearchDevice(), 1);
  ASSERT_TRUE(Eventually([&] { return log.All().size() == 2; }));
  EXPECT_EQ(throwingCalls.load(), 1);
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
}

}  // namespace
