#include "NamedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace bseries {
namespace {

bool WaitFor(const std::atomic<bool>& flag) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag;
}

// Holders of one name share one lock (the lists every session touches depend on it), other
// names are other locks, and a holder may take its lock again on its own thread: the lock is
// free only once the outer hold ends.
TEST(NamedMutex, HoldersOfOneNameExcludeEachOtherAndOnlyThem) {
  NamedMutex list(kDeviceListMutexName);
  std::optional<NamedMutexHold> outer(std::in_place, list);
  std::optional<NamedMutexHold> inner(std::in_place, list);

  std::atomic<bool> sameNameGot{false};
  std::thread sameName([&] {
    NamedMutex other(kDeviceListMutexName);
    NamedMutexHold hold(other);
    sameNameGot = true;
  });
  std::atomic<bool> otherNameGot{false};
  std::thread otherName([&] {
    NamedMutex other(kPictureOutputMutexName);
    NamedMutexHold hold(other);
    otherNameGot = true;
  });
  EXPECT_TRUE(WaitFor(otherNameGot));

  inner.reset();
  // The other name went through; the same name, given the same time, must still wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(sameNameGot) << "taken while held";

  outer.reset();
  EXPECT_TRUE(WaitFor(sameNameGot));
  sameName.join();
  otherName.join();
}

}  // namespace
}  // namespace bseries
