// The exported functions, bound by their decorated names as a host binds them.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>

#include "PlaybackClient.h"
#include "ReplaydockLibrary.h"
#include "support/HostProcess.h"

using namespace replaydock_test;

namespace {

class ExportsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(api_.Load(), nullptr);
    ASSERT_EQ(api_.initSocket(), 0);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp failed, so the pointer may still be null if the
    // library did not load.
    if (api_.deInitSocket) api_.deInitSocket();
  }

  ReplaydockLibrary api_;
};

int __stdcall AcceptAll(ReplaydockServer, const char*, const char*, void*) { return 0; }

}  // namespace

TEST_F(ExportsTest, ResultsForNullUnknownFreedAndLiveHandles) {
  ReplaydockServer live = nullptr;
  ASSERT_EQ(api_.init(&live), 0);
  ASSERT_NE(live, nullptr);
  ReplaydockServer freed = nullptr;
  // A handle that was valid once must be refused just like one that was never given out.
  ASSERT_EQ(api_.init(&freed), 0);
  ASSERT_EQ(api_.cleanup(freed), 0);
  // Lies inside the range checked for live handles below, so a refusal shows that the handle was
  // looked up and not merely its range tested.
  ReplaydockServer unknown = reinterpret_cast<ReplaydockServer>(uintptr_t(0x7FFF1234));
  // Handles are IDs, never addresses.
  EXPECT_GE(reinterpret_cast<uintptr_t>(live), 0x10000u);
  EXPECT_LE(reinterpret_cast<uintptr_t>(live), 0x7FFFFFFFu);

  // The rows share one live handle and run in order, so the results build on each other: Stop is
  // accepted before any Start, the second Start meets a started server and gives PB_ERR_STATE, and
  // after Cleanup the live handle counts as freed, which is why the last row expects PB_ERR_NULL
  // on it. New rows that need a live handle belong above Cleanup.
  struct Row {
    const char* call;
    int (*run)(ExportsTest&, ReplaydockServer);
    int onNull, onUnknown, onFreed, onLive;
  } rows[] = {
      {"SetAuthCallBack", [](ExportsTest& t, ReplaydockServer s) { return t.api_.setAuth(s, &AcceptAll, nullptr); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"SetDevListQueryCallBack", [](ExportsTest& t, ReplaydockServer s) { return t.api_.setDevList(s, nullptr, nullptr); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"SetRecQueryCallBack", [](ExportsTest& t, ReplaydockServer s) { return t.api_.setRecQuery(s, nullptr, nullptr); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"SetConnectTimeout 0", [](ExportsTest& t, ReplaydockServer s) { return t.api_.setTimeout(s, 0); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_ERR_BAD_ARG},
      {"SetConnectTimeout 5", [](ExportsTest& t, ReplaydockServer s) { return t.api_.setTimeout(s, 5); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"SetConnectTimeout 10", [](ExportsTest& t, ReplaydockServer s) { return t.api_.setTimeout(s, 10); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"Stop", [](ExportsTest& t, ReplaydockServer s) { return t.api_.stop(s); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"Start", [](ExportsTest& t, ReplaydockServer s) { return t.api_.start(s, FreePort()); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"Start again", [](ExportsTest& t, ReplaydockServer s) { return t.api_.start(s, FreePort()); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_ERR_STATE},
      {"Cleanup", [](ExportsTest& t, ReplaydockServer s) { return t.api_.cleanup(s); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_OK},
      {"Cleanup twice", [](ExportsTest& t, ReplaydockServer s) { return t.api_.cleanup(s); },
       PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL, PB_ERR_NULL},
  };
  for (const Row& row : rows) {
    // The three dead handles go first, so a call on one of them that disturbed the live server
    // could show in the live result after it.
    EXPECT_EQ(row.run(*this, nullptr), row.onNull) << row.call << " on null";
    EXPECT_EQ(row.run(*this, unknown), row.onUnknown) << row.call << " on unknown";
    EXPECT_EQ(row.run(*this, freed), row.onFreed) << row.call << " on freed";
    EXPECT_EQ(row.run(*this, live), row.onLive) << row.call << " on live";
  }
}

// Values up to 9 are seconds, larger ones milliseconds: a connection that sends nothing is
// closed after 10 ms with 10, and kept for 5 s with 5.
TEST_F(ExportsTest, ConnectTimeoutCountsSmallValuesAsSeconds) {
  for (int value : {10, 5}) {
    ReplaydockServer server = nullptr;
    ASSERT_EQ(api_.init(&server), 0);
    ASSERT_EQ(api_.setTimeout(server, value), 0);
    const int port = FreePort();
    ASSERT_EQ(api_.start(server, port), 0);
    PlaybackClient* silent = nullptr;
    // The client may come before the server accepts, so it is made anew up to 200 times with 25 ms
    // between, about 5 s of pauses. The old client is deleted first; on the first pass that is a
    // null pointer, which delete allows.
    for (int attempt = 0; attempt < 200 && !(silent && silent->Connected()); ++attempt) {
      delete silent;
      Sleep(25);
      silent = new PlaybackClient(port);
    }
    ASSERT_TRUE(silent->Connected());
    const auto begun = std::chrono::steady_clock::now();
    // For 10 the wait outlasts even ten seconds, so a value misread as seconds shows up at the 4 s
    // limit below. For 5 the wait ends well before 5 s; misread as milliseconds, the connection
    // would be closed by then.
    const bool closed = silent->WaitForClose(value == 10 ? 20000 : 1500);
    const auto took = std::chrono::steady_clock::now() - begun;
    if (value == 10) {
      EXPECT_TRUE(closed);
      EXPECT_LT(took, std::chrono::seconds(4));
    } else {
      EXPECT_FALSE(closed);  // still waiting after 1.5 s
    }
    delete silent;
    EXPECT_EQ(api_.cleanup(server), 0);
  }
}

TEST_F(ExportsTest, InitWithoutPlaceForTheHandleFails) { EXPECT_EQ(api_.init(nullptr), PB_ERR_NULL); }
