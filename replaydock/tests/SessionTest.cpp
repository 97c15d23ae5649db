// Logins and control sessions against the server in its host program.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "PlaybackClient.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"

using namespace replaydock_test;
using Clock = std::chrono::steady_clock;

namespace {

// The clock starts once the client is constructed, so only the Login call is measured. `took` is
// filled in whatever the status, so a caller can check the wait of a refused login too.
int64_t TimedLogin(int port, const std::string& user, const std::string& password,
                   Clock::duration* took, const char* from = "127.0.0.1") {
  PlaybackClient client(port, from);
  const auto begun = Clock::now();
  const int64_t status = client.Login(user, password);
  *took = Clock::now() - begun;
  return status;
}

}  // namespace

TEST(LoginTest, RefusalsComeAfterAPauseAndOnlyTheHostsCheckLetsIn) {
  struct Case {
    const char* what;
    bool check;
    const char* password;
    int64_t status;
  } cases[] = {
      {"no login check: nobody logs in", false, "watch-only", PB_ERR_NULL},
      {"refused by the check", true, "wrong", PB_ERR_LOGIN_REFUSED},
      {"accepted by the check", true, "watch-only", PB_OK},
  };
  for (const Case& c : cases) {
    // Each case gets a host of its own, so the refusal in one case cannot lengthen the wait in the
    // next. The first and last cases send the same password and differ only in whether the host
    // has a check.
    HostProcess host(c.check ? AccountFlags() : std::vector<std::string>{});
    ASSERT_TRUE(host.Ready()) << host.Output();
    Clock::duration took{};
    EXPECT_EQ(TimedLogin(host.Port(), "viewer", c.password, &took), c.status) << c.what;
    if (c.status != PB_OK) {
      // A first refusal waits 1000 ms; the bound leaves 50 ms of slack.
      EXPECT_GE(took, std::chrono::milliseconds(950)) << c.what;
    }
    EXPECT_FALSE(host.Printed(c.password)) << "the password was printed";
  }
}

// Each further refusal from one address waits longer: 1 s, 2 s, 4 s. Another address keeps a
// count of its own, and a login let in starts the address over.
TEST(LoginTest, RefusalsFromOneAddressWaitLongerUntilItLogsIn) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready()) << host.Output();
  int64_t status = 0;
  // Every call makes a new client, so a wait that grows between calls belongs to the address and
  // not to the connection. The result of the login goes into `status`, which holds only the latest
  // call's. The 60 s limit keeps the client from giving up before a long wait is over.
  auto timedMs = [&](const char* from, const char* password) {
    PlaybackClient client(host.Port(), from);
    const auto begun = Clock::now();
    status = client.Login("viewer", password, 60000);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count();
  };
  for (long long least : {950, 1950, 3950}) {
    EXPECT_GE(timedMs("127.0.0.3", "wrong"), least);
    EXPECT_EQ(status, PB_ERR_LOGIN_REFUSED);
  }
  // This is the fourth refusal the host gives. Counted together with the three before it, it would
  // wait longer than their 4 s, so a time under 3950 ms shows a separate count.
  const long long other = timedMs("127.0.0.4", "wrong");
  EXPECT_GE(other, 950);
  EXPECT_LT(other, 3950) << "another address waited as long as the failing one";
  EXPECT_LT(timedMs("127.0.0.3", "watch-only"), 3950) << "a good password waited";
  EXPECT_EQ(status, PB_OK);
  // The three earlier refusals reached 4 s. Only a count cleared by the login in between brings
  // this one back to about 1 s.
  const long long again = timedMs("127.0.0.3", "wrong");
  EXPECT_GE(again, 950);
  EXPECT_LT(again, 3950) << "the address did not start over after its login";
}

// 64 clients of one address try passwords as fast as they can, each giving up on an answer
// after 1.5 s. Their refusals wait inside the address's pending bound: the server holds few
// threads for them, answers few of them in time, and lets another address in meanwhile.
TEST(LoginTest, OneAddressHammeringRefusedLoginsHoldsFewThreadsAndIsSlowed) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready()) << host.Output();
  // Taken before any client starts, so the later peak can be judged by the growth alone.
  const int base = host.ThreadCount();
  ASSERT_GT(base, 0);
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  // From here to the joins the test uses EXPECT and no ASSERT: an ASSERT returns from the test at
  // once, and destroying a std::thread that was not joined terminates the program.
  for (int i = 0; i < 64; ++i) {
    clients.emplace_back([&] {
      while (!done) {
        PlaybackClient client(host.Port(), "127.0.0.5");
        // With a limit of 1500 ms a client can still see a first refusal, after 1000 ms, but no
        // longer a second one, which takes 2000 ms. That is why the count of answers stays low
        // however often the clients try.
        if (client.Login("viewer", "guess", 1500) == PB_ERR_LOGIN_REFUSED) ++answered;
        Sleep(10);  // a connection closed at once is tried again, not spun on
      }
    });
  }
  int peak = 0;
  for (const auto end = Clock::now() + std::chrono::seconds(6); Clock::now() < end;) {
    peak = std::max(peak, host.ThreadCount());
    Sleep(100);
  }
  Clock::duration took{};
  // `done` is still false here, so this login competes with all 64 clients.
  const int64_t other = TimedLogin(host.Port(), "viewer", "watch-only", &took, "127.0.0.6");
  // Must come before the joins, since the clients loop until they see it.
  done = true;
  for (std::thread& client : clients) client.join();
  EXPECT_LE(peak, base + 20) << "threads at start: " << base;
  EXPECT_LE(answered.load(), 16);
  EXPECT_EQ(other, PB_OK);
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(LoginTest, AThirtyTwoByteNameReachesTheCheckTerminated) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  PlaybackClient client(host.Port());
  EXPECT_EQ(client.Login(std::string(32, 'n'), "x"), PB_ERR_LOGIN_REFUSED);
  // The host's line gives the name together with its length, so a name cut short or one that runs
  // on into other bytes would not match.
  EXPECT_NE(host.WaitForLine("login user=" + std::string(32, 'n') + " length=32"), "")
      << host.Output();
}

TEST(LoginTest, APayloadOfAnotherLengthClosesWithoutReply) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  // One byte below and one above the 64 of a login payload, and none at all. The header states the
  // length really sent, so it is the length itself that is turned down.
  for (uint32_t length : {63u, 65u, 0u}) {
    PlaybackClient client(host.Port());
    ASSERT_TRUE(client.SendFirst({PB_CMD_LOGIN, 0, 0, 0, length}, std::string(length, 'a')));
    char byte;
    EXPECT_FALSE(client.ReadExactly(&byte, 1)) << length;
  }
  // Checked after all three lengths: none of them got as far as the login check.
  EXPECT_FALSE(host.Printed("login user="));
}

TEST(LoginTest, TheHundredAndFirstSessionFindsNoSlot) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  std::vector<std::unique_ptr<Session>> sessions;
  std::mutex lock;
  std::atomic<bool> done{false};
  // Sessions that send nothing for ten seconds end: keep them busy while the others log in.
  std::thread keepAlive([&] {
    while (!done) {
      {
        // The lock covers both the vector and the sessions in it. Without it a push_back could
        // move the elements during this loop, or a session could be destroyed while a request is
        // being sent on it. Command 77 is unknown to the server and gets no reply, so nothing
        // piles up unread.
        std::lock_guard<std::mutex> hold(lock);
        for (auto& session : sessions) session->client.SendRequest(77, 0, 0);
      }
      Sleep(1000);
    }
  });
  for (int i = 0; i < 100; ++i) {
    // The login happens outside the lock, so the keep-alive thread can go on serving the sessions
    // already open.
    auto session = std::make_unique<Session>(host.Port());
    EXPECT_EQ(session->status, PB_OK) << i;
    std::lock_guard<std::mutex> hold(lock);
    sessions.push_back(std::move(session));
  }
  Session extra(host.Port());
  EXPECT_EQ(extra.status, PB_ERR_NO_CONTROL_SLOT);
  // A slot comes free when its session ends.
  {
    std::lock_guard<std::mutex> hold(lock);
    sessions.front().reset();
    sessions.erase(sessions.begin());
  }
  int64_t status = -1;
  // The server may notice the closed connection a little later than the client closes it, so the
  // login is tried up to 100 times. Each refused try is dropped before the next.
  for (int attempt = 0; attempt < 100 && status != PB_OK; ++attempt) {
    Session again(host.Port());
    status = again.status;
  }
  EXPECT_EQ(status, PB_OK);
  done = true;
  keepAlive.join();
}

TEST(SessionTest, RequestsSentWithTheLoginAreServedInOrder) {
  HostProcess host(AccountFlags({"--devices", "3"}));
  ASSERT_TRUE(host.Ready());
  PlaybackClient client(host.Port());
  PlaybackLoginPayload login{};
  std::memcpy(login.user, "viewer", 6);
  std::memcpy(login.password, "watch-only", 10);
  const PlaybackPacketHeader list{PB_CMD_DEVICE_LIST, 9, 0, 0, 0};
  // The length 64 covers the login payload alone; the list header behind it is already the next
  // request. Bytes that arrive along with the login must therefore be kept for the session, or the
  // second reply would never come.
  ASSERT_TRUE(client.SendFirst({PB_CMD_LOGIN, 0, 0, 0, 64},
                               Bytes(&login, sizeof(login)) + Bytes(&list, sizeof(list))));
  PlaybackPacketHeader reply{};
  std::string entries;
  ASSERT_TRUE(client.ReadReply(&reply, &entries));
  EXPECT_EQ(reply.command, uint32_t(PB_CMD_LOGIN));
  EXPECT_EQ(reply.argument, uint32_t(PB_OK));
  ASSERT_TRUE(client.ReadReply(&reply, &entries));
  EXPECT_EQ(reply.command, uint32_t(PB_CMD_DEVICE_LIST));
  EXPECT_EQ(reply.reserved, 9u);  // echoed
  ASSERT_EQ(reply.length, 3 * sizeof(PlaybackDeviceEntry));
  // Entries follow each other without gaps, so the second starts one entry size in. It is copied
  // out because the string's bytes need not be aligned for the struct.
  PlaybackDeviceEntry second;
  std::memcpy(&second, entries.data() + sizeof(second), sizeof(second));
  EXPECT_STREQ(second.name, "10.1.0.1:80-C1");
}

TEST(SessionTest, HostListsOutOfBoundsEndTheSessionOrAreRefused) {
  {
    HostProcess host(AccountFlags({"--devices", "513"}));
    ASSERT_TRUE(host.Ready());
    Session session(host.Port());
    ASSERT_EQ(session.status, PB_OK);
    ASSERT_TRUE(session.client.SendRequest(PB_CMD_DEVICE_LIST, 0, 0));
    EXPECT_TRUE(session.client.WaitForClose());  // no reply, the session ends
  }
  HostProcess host(AccountFlags({"--record-count", "2049"}));
  ASSERT_TRUE(host.Ready());
  Session session(host.Port());
  const RecordQuery query = MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 0, 86400);
  ASSERT_TRUE(session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&query, sizeof(query))));
  PlaybackPacketHeader reply{};
  std::string entries;
  ASSERT_TRUE(session.client.ReadReply(&reply, &entries));
  EXPECT_EQ(reply.argument, uint32_t(PB_ERR_BAD_ARG));
  // A refusal gives back the length of the request's payload, not that of a record list.
  EXPECT_EQ(reply.length, sizeof(RecordQuery));
  // The session goes on.
  ASSERT_TRUE(session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&query, sizeof(query))));
  EXPECT_TRUE(session.client.ReadReply(&reply, &entries));
}

TEST(SessionTest, ALongPayloadEndsTheSessionAndAShortQueryIsRefused) {
  HostProcess host(AccountFlags({"--devices", "1"}));
  ASSERT_TRUE(host.Ready());
  Session session(host.Port());
  ASSERT_EQ(session.status, PB_OK);
  // Unknown commands and their payloads are read and ignored.
  ASSERT_TRUE(session.client.SendRequest(77, 0, 0, std::string(1399, 'x')));
  // The first reply to arrive is this query's, which shows that the 1399 bytes before it were
  // consumed whole; bytes left over would have been taken for a header. One byte more, as sent
  // below, ends the session.
  ASSERT_TRUE(session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, std::string(59, 'q')));
  PlaybackPacketHeader reply{};
  std::string entries;
  ASSERT_TRUE(session.client.ReadReply(&reply, &entries));
  EXPECT_EQ(reply.argument, uint32_t(PB_ERR_BAD_ARG));
  EXPECT_EQ(reply.length, 59u);
  ASSERT_TRUE(session.client.SendRequest(77, 0, 0, std::string(1400, 'x')));
  EXPECT_TRUE(session.client.WaitForClose());
}

// Many logins one after another from several clients: the listener must see each of them, also
// the last one after the others have gone.
TEST(ListenTest, LoginsInQuickSuccessionAreAllAnswered) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready()) << host.Output();
  std::atomic<int> answered{0}, unanswered{0};
  const auto end = Clock::now() + std::chrono::seconds(8);
  std::vector<std::thread> clients;
  for (int i = 0; i < 6; ++i) {
    clients.emplace_back([&] {
      // The first login that fails stops all six clients, so the count in the message tells how
      // many went well before it.
      while (Clock::now() < end && unanswered == 0) {
        PlaybackClient client(host.Port());
        (client.Login("viewer", "watch-only") == PB_OK ? answered : unanswered)++;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(unanswered.load(), 0) << "after " << answered << " answered logins";
  EXPECT_GT(answered.load(), 0);
  Clock::duration took{};
  // While clients keep coming, a later connection can wake a listener that missed an earlier one.
  // Nothing follows this login, so a missed one would show.
  EXPECT_EQ(TimedLogin(host.Port(), "viewer", "watch-only", &took), PB_OK);
  EXPECT_LT(took, std::chrono::seconds(5));
}

// The second set-up, a stream's, runs out of memory: that stream alone is refused, its slot
// comes free, and the server goes on serving.
TEST(ServeTest, ASetUpThatRunsOutOfMemoryIsRefusedAndTheServerGoesOn) {
  // Set before the host is constructed and cleared right after, so hosts started by later tests do
  // not get it.
  SetEnvironmentVariableA("WARDVUE_SEAM_PLAYBACK_FAILING_SETUP", "2");
  HostProcess host(AccountFlags());
  SetEnvironmentVariableA("WARDVUE_SEAM_PLAYBACK_FAILING_SETUP", nullptr);
  ASSERT_TRUE(host.Ready()) << host.Output();
  // This login uses up the first set-up, so the failing second one falls on the stream. Another
  // set-up added before it would move the failure.
  Session session(host.Port());
  ASSERT_EQ(session.status, PB_OK);
  const std::string missing = "M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\missing.264";
  {
    PlaybackClient failing(host.Port());
    const PlaybackPacketHeader reply = failing.OpenByName(missing);
    EXPECT_EQ(reply.command, uint32_t(PB_CMD_PLAY));
    EXPECT_EQ(reply.argument, uint32_t(PB_ERR_NO_MEMORY));
    EXPECT_TRUE(failing.WaitForClose());
  }
  PlaybackClient next(host.Port());
  // The file does not exist, yet the open is answered with PB_OK, so the test needs no recording
  // in the store. argument2 is the stream's number: 0 means the first slot was free again.
  const PlaybackPacketHeader reply = next.OpenByName(missing);
  EXPECT_EQ(reply.argument, uint32_t(PB_OK));
  EXPECT_EQ(reply.argument2, 0u) << "the refused stream kept its slot";
  Session another(host.Port(), "127.0.0.2");
  EXPECT_EQ(another.status, PB_OK);
  EXPECT_NE(host.WaitForLine("malloc() failed"), "") << host.Output();
}
