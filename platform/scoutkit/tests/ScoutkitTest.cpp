// Scoutkit.dll loaded by ordinal, as its users load it, against the fake devices' responder on
// loopback (through the search-destination seam).
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "ScoutkitLibrary.h"
#include "scout_responder/ScoutResponder.h"
#include "support/TempDir.h"

using testing_support::WaitUntil;

namespace {

// Collects what the callback is given. The receive thread writes and the test thread reads, so
// both sides take the mutex.
struct Answers {
  std::mutex mutex;
  std::vector<ScoutDeviceRecord> records;
  std::vector<int> kinds;
  std::vector<int> sizes;
  DWORD thread = 0;

  static int __stdcall OnAnswer(int kind, int size, ScoutDeviceRecord* record, void* user) {
    auto* self = static_cast<Answers*>(user);
    std::lock_guard<std::mutex> hold(self->mutex);
    // The record is copied because the library's own lives only during the call.
    self->records.push_back(*record);
    self->kinds.push_back(kind);
    self->sizes.push_back(size);
    self->thread = GetCurrentThreadId();
    return 0;
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(mutex);
    return records.size();
  }
};

}  // namespace

class Scoutkit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(responder_.Ok());
    // Set before any context is opened, since Open reads the seam once and keeps the destination.
    // The group and port given to open are then still checked but not sent to.
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder_.Destination().c_str());
    ASSERT_TRUE(scout_.Load(ScoutkitLibrary::FolderOf(reinterpret_cast<void*>(&Answers::OnAnswer))));
  }

  uint32_t Open() {
    uint32_t handle = 0;
    EXPECT_EQ(scout_.open("238.255.255.250", 12107, 3, &handle), 0);
    // IDs start at 0x10000, so a smaller value would mean that no real handle was given out.
    EXPECT_GE(handle, 0x10000u);
    return handle;
  }

  // Given port 0 rather than a fixed one; SetUp asks Destination() where to send.
  fakes::ScoutResponder responder_{"127.0.0.1", 0};
  ScoutkitLibrary scout_;
  Answers answers_;
};

TEST_F(Scoutkit, OnlyTheSixOrdinalsAreExportedAndNoNames) {
  // SetUp has already loaded the DLL, so its module handle can be looked up without loading it
  // again.
  HMODULE library = GetModuleHandleA("Scoutkit.dll");
  ASSERT_NE(library, nullptr);
  for (int ordinal : {1, 2, 4, 5, 6, 7})
    EXPECT_NE(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
  // 3 is a gap in the numbering and 8 lies just past its end; both must be empty.
  EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(3)), nullptr);
  EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(8)), nullptr);
  EXPECT_EQ(GetProcAddress(library, "ScoutOpen"), nullptr);
  ScoutkitLibrary nowhere;
  // A failed load must leave the function pointers null, not half filled.
  EXPECT_FALSE(nowhere.Load("C:\\no\\such\\folder\\"));
  EXPECT_EQ(nowhere.open, nullptr);
}

TEST_F(Scoutkit, EveryAnswerReachesTheCallbackOnTheReceiveThreadAsATerminatedRecord) {
  responder_.AddDevice(fakes::ScoutResponder::MakeRecord("H0001", "192.168.1.20", "80", false));
  ScoutDeviceRecord loud = fakes::ScoutResponder::MakeRecord("H0002", "192.168.1.21", "8080", true);
  // The ID and the address fill their fields completely, so the library has to end them itself
  // before the callback reads them as strings.
  std::memset(loud.deviceId, 'x', sizeof loud.deviceId);  // no terminating zero of its own
  std::memset(loud.net.address, '9', sizeof loud.net.address);
  responder_.AddDevice(loud);
  // A header of kind 2 that announces 5 payload bytes, followed by those 5: 17 bytes in all. Its
  // magic and kind are right, but an answer must be 284 bytes, so it has to be dropped.
  responder_.AddAnswerBytes({'S', 'C', 'K', '1', 2, 0, 5, 0, 0, 0, 0, 0, 'b', 'r', 'o', 'k', 'e'});

  const uint32_t handle = Open();
  ASSERT_EQ(scout_.setCallback(handle, &Answers::OnAnswer, &answers_), 0);
  ASSERT_EQ(scout_.search(handle), 0);
  ASSERT_TRUE(WaitUntil([&] { return answers_.Count() == 2; }));
  // Waiting for a count of 2 would also succeed just before a wrong third answer came in; the
  // pause gives that one time to show.
  Sleep(300);  // the broken answer had its chance
  std::lock_guard<std::mutex> hold(answers_.mutex);
  ASSERT_EQ(answers_.records.size(), 2u);
  EXPECT_EQ(answers_.kinds, (std::vector<int>{SCOUT_ANSWER_SEARCH, SCOUT_ANSWER_SEARCH}));
  EXPECT_EQ(answers_.sizes, (std::vector<int>{272, 272}));
  // Callbacks run on the library's receive thread, not on the thread that called search.
  EXPECT_NE(answers_.thread, GetCurrentThreadId());
  const ScoutDeviceRecord& first = answers_.records[0];
  EXPECT_STREQ(first.deviceId, "H0001");
  EXPECT_STREQ(first.port, "80");
  EXPECT_STREQ(first.net.address, "192.168.1.20");
  EXPECT_STREQ(first.net.mask, "255.255.255.0");
  EXPECT_EQ(first.net.dhcp, 0);
  const ScoutDeviceRecord& second = answers_.records[1];
  // 64 bytes of x come back as 63 and 16 nines as 15, because the last byte of each field is now
  // the zero.
  EXPECT_EQ(std::string(second.deviceId), std::string(63, 'x'));
  EXPECT_EQ(std::string(second.net.address), std::string(15, '9'));
  EXPECT_EQ(second.net.dhcp, 1);
  EXPECT_EQ(responder_.Searches(), 1u);
}

TEST_F(Scoutkit, ClosedContextsAndBadArgumentsFail) {
  uint32_t handle = 0;
  EXPECT_EQ(scout_.open("not an address", 12107, 3, &handle), -1);
  // A failed open also leaves the handle at 0, not only the return value at -1.
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(scout_.open("238.255.255.250", 0, 3, &handle), -1);
  EXPECT_EQ(scout_.open("238.255.255.250", 12107, 3, nullptr), -1);
  const uint32_t open = Open();
  ASSERT_EQ(scout_.setCallback(open, &Answers::OnAnswer, &answers_), 0);
  EXPECT_EQ(scout_.close(open), 0);
  // The first close took the ID out of the table, so each later call with it fails, a second close
  // included.
  EXPECT_EQ(scout_.close(open), -1);
  EXPECT_EQ(scout_.search(open), -1);
  EXPECT_EQ(scout_.setCallback(open, &Answers::OnAnswer, &answers_), -1);
  const char slots[2][16] = {"127.0.0.1", "10.0.0.1"};
  EXPECT_EQ(scout_.setLocalAddresses(slots, 1), 0);
  EXPECT_EQ(scout_.setLocalAddresses(nullptr, 1), -1);

  // A seam that names no loopback address sends nothing anywhere.
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", "10.1.2.3:12107");
  const uint32_t muted = Open();
  EXPECT_EQ(scout_.search(muted), -1);
  Sleep(300);
  // Nothing at all has reached the responder in this test: the only other search was made on a
  // closed handle.
  EXPECT_EQ(responder_.Received().size(), 0u);
}

TEST_F(Scoutkit, NetworkSettingsCarryADigestInsteadOfThePassword) {
  const uint32_t handle = Open();
  ScoutNetConfig config{};
  std::strcpy(config.address, "192.168.1.77");
  std::strcpy(config.mask, "255.255.0.0");
  const ScoutNetworkTarget good{"H0001", "admin", "secret"}, wrong{"H0001", "admin", "guess"};
  ASSERT_EQ(scout_.setNetwork(handle, &good, SCOUT_SET_ADDRESS, &config), 0);
  // A wrong password still returns 0, because the library only reports that the request was sent;
  // the digest is judged by the receiver.
  ASSERT_EQ(scout_.setNetwork(handle, &wrong, SCOUT_SET_ADDRESS, &config), 0);
  const ScoutDeviceRecord record = fakes::ScoutResponder::MakeRecord("H0009", "192.168.1.9", "80", false);
  const ScoutPortTarget port{&record, "admin", "secret"};
  // In port mode the device ID comes from the search record and the data is text, not a
  // ScoutNetConfig.
  ASSERT_EQ(scout_.setNetwork(handle, &port, SCOUT_SET_PORT, "8081"), 0);
  // 9 is no known mode, so it fails before anything is sent; so does the null target below. That
  // is why exactly three requests are expected.
  EXPECT_EQ(scout_.setNetwork(handle, &good, 9, &config), -1);
  EXPECT_EQ(scout_.setNetwork(handle, nullptr, SCOUT_SET_ADDRESS, &config), -1);

  ASSERT_TRUE(WaitUntil([&] { return responder_.NetworkRequests().size() == 3; }));
  const auto requests = responder_.NetworkRequests();
  // The requests are compared by position, in the order they were sent.
  EXPECT_EQ(requests[0].deviceId, "H0001");
  EXPECT_EQ(requests[0].mode, SCOUT_SET_ADDRESS);
  EXPECT_STREQ(requests[0].config.address, "192.168.1.77");
  EXPECT_TRUE(requests[0].authentic);
  // The same fields as the first request but for the password, so the digest alone tells the two
  // apart.
  EXPECT_FALSE(requests[1].authentic);
  EXPECT_EQ(requests[2].deviceId, "H0009");
  EXPECT_EQ(requests[2].mode, SCOUT_SET_PORT);
  EXPECT_EQ(requests[2].port, "8081");
  EXPECT_TRUE(requests[2].authentic);
  // Looks through the raw datagrams rather than the parsed requests, so the password would be
  // found in whatever field it stood.
  for (const auto& datagram : responder_.Received()) {
    const std::string bytes(datagram.bytes.begin(), datagram.bytes.end());
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
  }
}
