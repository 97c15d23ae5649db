#include <gtest/gtest.h>

#include <atomic>

#include "thread/ThreadHandles.h"

namespace {

struct Work {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> saidDone{0};
  std::atomic<int> ended{0};
  ~Work() { CloseHandle(release); }
};

// Says it is done at once, as a worker lowering its owner's count does, and ends only when let go.
DWORD WINAPI SayDoneThenEnd(void* param) {
  auto* work = static_cast<Work*>(param);
  ++work->saidDone;
  WaitForSingleObject(work->release, INFINITE);
  Sleep(50);
  ++work->ended;
  return 0;
}

TEST(ThreadHandles, WaitAllReturnsOnlyOnceEveryThreadHasEndedAndSaysWhenTimeRanOut) {
  Work work;
  wvthread::ThreadHandles threads;
  for (int i = 0; i < 3; ++i) threads.Keep(CreateThread(nullptr, 0, &SayDoneThenEnd, &work, 0, nullptr));
  while (work.saidDone < 3) Sleep(1);

  EXPECT_FALSE(threads.WaitAll(200)) << "the threads still run";
  SetEvent(work.release);
  int waits = 0;
  EXPECT_TRUE(threads.WaitAll(60000, [&](HANDLE thread, DWORD ms) {
    ++waits;
    return WaitForSingleObject(thread, ms);
  }));
  EXPECT_EQ(work.ended, 3);
  EXPECT_GE(waits, 1) << "the given wait is used";
  // Many kept threads, those ended closed on the way: each is waited for.
  for (int i = 0; i < 40; ++i) threads.Keep(CreateThread(nullptr, 0, &SayDoneThenEnd, &work, 0, nullptr));
  EXPECT_TRUE(threads.WaitAll(60000));
  EXPECT_EQ(work.ended, 43);
}

}  // namespace
