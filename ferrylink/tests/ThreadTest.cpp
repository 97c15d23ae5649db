#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Thread.h"
#include "support/CallbackGate.h"
#include "support/TempDir.h"

namespace {

// A relay thread held past its join's bound is reported and left to end on its own: ended by
// force it could leave a lock it held (the heap's) taken for good.
TEST(RelayThread, AThreadHeldPastItsJoinIsReportedAndLeftToEndOnItsOwn) {
  testing_support::TempDir dir;
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", dir.File("threads.log").c_str());
  auto gate = std::make_shared<testing_support::CallbackGate>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  ferrylink::Thread thread;
  ASSERT_TRUE(thread.Start([gate, finished] {
    gate->Hold();
    *finished = true;
  }));
  ASSERT_TRUE(gate->WaitEntered(60000));
  EXPECT_FALSE(thread.Join());
  EXPECT_NE(testing_support::ReadFileBytes(dir.File("threads.log")).find("thread \"relay\" still runs"),
            std::string::npos);
  gate->Release();
  EXPECT_TRUE(testing_support::WaitUntil([&] { return finished->load(); })) << "the thread went on to its end";
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", nullptr);

  ASSERT_TRUE(thread.Start([finished] { *finished = false; })) << "the next start works";
  EXPECT_TRUE(thread.Join());
  EXPECT_FALSE(finished->load());
}

}  // namespace
