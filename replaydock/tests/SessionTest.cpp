// Logins and control sessions against the server in its host program.
#include <gtest/gtest.h>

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

int64_t TimedLogin(int port, const std::string& user, const std::string& password,
                   Clock::duration* took) {
  PlaybackClient client(port);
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
    HostProcess host(c.check ? AccountFlags() : std::vector<std::string>{});
    ASSERT_TRUE(host.Ready()) << host.Output();
    Clock::duration took{};
    EXPECT_EQ(TimedLogin(host.Port(), "viewer", c.password, &took), c.status) << c.what;
    if (c.status != PB_OK) {
      EXPECT_GE(took, std::chrono::milliseconds(950)) << c.what;
    }
    EXPECT_FALSE(host.Printed(c.password)) << "the password was printed";
  }
}

TEST(LoginTest, AThirtyTwoByteNameReachesTheCheckTerminated) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  PlaybackClient client(host.Port());
  EXPECT_EQ(client.Login(std::string(32, 'n'), "x"), PB_ERR_LOGIN_REFUSED);
  EXPECT_NE(host.WaitForLine("login user=" + std::string(32, 'n') + " length=32"), "")
      << host.Output();
}

TEST(LoginTest, APayloadOfAnotherLengthClosesWithoutReply) {
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  for (uint32_t length : {63u, 65u, 0u}) {
    PlaybackClient client(host.Port());
    ASSERT_TRUE(client.SendFirst({PB_CMD_LOGIN, 0, 0, 0, length}, std::string(length, 'a')));
    char byte;
    EXPECT_FALSE(client.ReadExactly(&byte, 1)) << length;
  }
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
        std::lock_guard<std::mutex> hold(lock);
        for (auto& session : sessions) session->client.SendRequest(77, 0, 0);
      }
      Sleep(1000);
    }
  });
  for (int i = 0; i < 100; ++i) {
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
  EXPECT_EQ(TimedLogin(host.Port(), "viewer", "watch-only", &took), PB_OK);
  EXPECT_LT(took, std::chrono::seconds(5));
}
