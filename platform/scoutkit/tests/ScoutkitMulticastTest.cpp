// A real multicast search, sent only inside the test command's loopback-only network namespace.
#include <gtest/gtest.h>

#include <mutex>

#include "ScoutkitLibrary.h"
#include "scout_responder/ScoutResponder.h"
#include "support/TempDir.h"

namespace {

// Keeps the device ID of the latest answer; the mutex is needed because the receive thread writes
// it while the test thread polls.
struct Found {
  std::mutex mutex;
  std::string deviceId;
  static int __stdcall OnAnswer(int, int, ScoutDeviceRecord* record, void* user) {
    auto* self = static_cast<Found*>(user);
    std::lock_guard<std::mutex> hold(self->mutex);
    self->deviceId = record->deviceId;
    return 0;
  }
};

}  // namespace

TEST(ScoutkitMulticast, ASearchToTheGroupIsAnsweredByADeviceThatJoinedIt) {
  // Without the variable the seam is off, so the context sends to the group itself. It must be
  // cleared before open, which is when the seam is read.
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
  fakes::ScoutResponder device("0.0.0.0", 12107);
  ASSERT_TRUE(device.Ok());
  ASSERT_TRUE(device.JoinGroup("238.255.255.250"));
  device.AddDevice(fakes::ScoutResponder::MakeRecord("NVR-7", "127.0.0.1", "9000", false));

  ScoutkitLibrary scout;
  // The address of a function in this program leads to the program's own folder, where the DLL is
  // expected.
  ASSERT_TRUE(scout.Load(ScoutkitLibrary::FolderOf(reinterpret_cast<void*>(&Found::OnAnswer))));
  // Makes multicast leave by the loopback interface.
  const char slots[1][16] = {"127.0.0.1"};
  ASSERT_EQ(scout.setLocalAddresses(slots, 1), 0);
  uint32_t handle = 0;
  ASSERT_EQ(scout.open("238.255.255.250", 12107, 3, &handle), 0);
  Found found;
  ASSERT_EQ(scout.setCallback(handle, &Found::OnAnswer, &found), 0);
  ASSERT_EQ(scout.search(handle), 0);
  // Answers come asynchronously, so the test polls for up to ten seconds.
  EXPECT_TRUE(testing_support::WaitUntil([&] {
    std::lock_guard<std::mutex> hold(found.mutex);
    return found.deviceId == "NVR-7";
  }, std::chrono::milliseconds(10000)));
  EXPECT_EQ(scout.close(handle), 0);
}
