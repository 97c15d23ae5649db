// The record-file locks: which path takes which lock, and that a lock keeps other threads and
// other processes waiting until it is released (or its owner ends).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "RecordFiles.h"
#include "panelkit/records/CRecordFileLock.h"
#include "panelkit/records/DB_HMUTEX.h"

namespace panelkit_test {
namespace {

using testing_support::WaitUntil;
using namespace std::chrono_literals;

using RecordFileLocks = DataFolderTest;

TEST_F(RecordFileLocks, TypeOfAPath) {
  const std::string msg = Folder() + "\\Msg_db\\";
  std::string upper = Folder();
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const struct {
    std::string path;
    int type;
  } cases[] = {
      {msg + "device.db", 0},
      {msg + "sch_Record.db", 1},
      {msg + "AlarmLog.db", 2},
      {msg + "device_param.db", 3},
      {"ALARM_DEAL", 4},
      {msg + "AlarmCache.db", -1},
      {msg + "Device.db", -1},
      {upper + "\\Msg_db\\device.db", upper == Folder() ? 0 : -1},
      {msg + "device.db.new", -1},
      {"C:\\elsewhere\\Msg_db\\device.db", -1},
      {std::string(400, 'x') + "\\Msg_db\\device.db", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(locks_->GetType(c.path.c_str()), c.type) << c.path;
  EXPECT_EQ(locks_->GetType(nullptr), -1);
}

// Waits on another thread (with a lock set of its own, as another part of the client would).
class Waiter {
 public:
  explicit Waiter(int type) : thread_([this, type] {
      DB_HMUTEX locks;
      locks.WaitForDeal(type);
      acquired_ = true;
      locks.Release(type);
    }) {}
  ~Waiter() { thread_.join(); }
  bool Acquired() const { return acquired_; }

 private:
  std::atomic<bool> acquired_{false};
  std::thread thread_;
};

TEST_F(RecordFileLocks, AHeldLockKeepsOtherThreadsWaitingAndTakesAgainOnTheSameThread) {
  locks_->WaitForDeal(4);
  locks_->WaitForDeal(4);  // a thread may take its lock again
  {
    Waiter waiter(4);
    EXPECT_FALSE(WaitUntil([&] { return waiter.Acquired(); }, 200ms));
    locks_->Release(4);
    EXPECT_FALSE(WaitUntil([&] { return waiter.Acquired(); }, 100ms)) << "two takes, two releases";
    locks_->Release(4);
    EXPECT_TRUE(WaitUntil([&] { return waiter.Acquired(); }));
  }
  // Types out of range neither wait nor fail.
  locks_->WaitForDeal(5);
  locks_->Release(-1);
}

TEST_F(RecordFileLocks, ScopedLockReleasesWhatItTookWhateverThePath) {
  const std::string device = Device();
  auto lock = std::make_unique<CRecordFileLock>(locks_.get(), device.c_str());
  EXPECT_EQ(lock->GetType(), 0);
  Waiter waiter(0);
  EXPECT_FALSE(WaitUntil([&] { return waiter.Acquired(); }, 200ms));
  {
    CRecordFileLock nothing(locks_.get(), (std::string(500, 'p') + device).c_str());
    EXPECT_EQ(nothing.GetType(), -1);
  }
  lock.reset();
  EXPECT_TRUE(WaitUntil([&] { return waiter.Acquired(); }));
}

// A lock holder in another process, started from the test's own folder.
class OtherProcess {
 public:
  OtherProcess(int type, bool exitWithoutRelease) {
    const std::string tag = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(type);
    held_ = CreateEventA(nullptr, TRUE, FALSE, ("pk_held_" + tag).c_str());
    release_ = CreateEventA(nullptr, TRUE, FALSE, ("pk_release_" + tag).c_str());
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string exe = self;
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "panelkit_lock_holder.exe";
    std::string command = "\"" + exe + "\" " + std::to_string(type) + " pk_held_" + tag +
                          " pk_release_" + tag + (exitWithoutRelease ? " exit" : "");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_) != 0;
  }
  ~OtherProcess() {
    SetEvent(release_);
    if (started_) {
      WaitForSingleObject(process_.hProcess, 60000);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(held_);
    CloseHandle(release_);
  }
  bool WaitHeld() { return started_ && WaitForSingleObject(held_, 60000) == WAIT_OBJECT_0; }
  void Release() { SetEvent(release_); }

 private:
  HANDLE held_;
  HANDLE release_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST_F(RecordFileLocks, ALockHeldByAnotherProcessKeepsThisOneWaiting) {
  for (const bool exitWithoutRelease : {false, true}) {
    OtherProcess holder(1, exitWithoutRelease);
    ASSERT_TRUE(holder.WaitHeld());
    Waiter waiter(1);
    EXPECT_FALSE(WaitUntil([&] { return waiter.Acquired(); }, 300ms));
    holder.Release();
    // A holder that ends without releasing leaves the lock to the next waiter.
    EXPECT_TRUE(WaitUntil([&] { return waiter.Acquired(); }, 10s)) << exitWithoutRelease;
  }
}

}  // namespace
}  // namespace panelkit_test
