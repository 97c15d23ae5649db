/*
 * Drives DomainResolver against a fake HTTP server on loopback port 80 that records the last
 * request and counts connections. On the successful path a name is looked up, the address found is
 * asked for a page, and the host in the redirect replaces that address in out. Replacement lookups
 * add to a shared counter, which together with the connection count shows how far an input got.
 * Since the port is fixed, one server at a time can exist, and another program holding port 80
 * makes these tests fail.
 */
#include "net/DomainResolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "http_redirect/FakeHttpServer.h"

namespace {

using fakes::FakeHttpServer;
using fakes::RedirectReply;
using wvnet::DomainResolver;
using wvnet::RedirectForm;

const char kOkReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

// Shared by the tests of this process, so a test that checks it sets it to zero first.
std::atomic<int> g_lookups{0};

bool LookUpLoopback(const char*, char* out, size_t outSize) {
  ++g_lookups;
  // strncpy adds no terminator when the buffer is too short: nine characters need an outSize of at
  // least 10.
  std::strncpy(out, "127.0.0.1", outSize);
  return true;
}

bool LookUpNothing(const char*, char*, size_t) {
  ++g_lookups;
  return false;
}

struct Outcome {
  bool ok;
  std::string out;
  bool socketLeftOpen;
};

Outcome Resolve(RedirectForm form, const char* host, DomainResolver::Lookup lookup = nullptr) {
  DomainResolver resolver(form, lookup);
  EXPECT_TRUE(resolver.InitSocket());
  // The marker tells a Resolve that wrote nothing from one that stored the looked-up address
  // before failing.
  char out[48] = "untouched";
  const bool ok = resolver.Resolve(host, out, sizeof out);
  return {ok, out, resolver.HasSocket()};
}

TEST(DomainResolver, RedirectNamesTheHostAndTheRequestCarriesTheName) {
  FakeHttpServer server(80, RedirectReply("http://10.1.2.3:8080/index.html"));
  ASSERT_TRUE(server.Listening()) << "127.0.0.1:80 must be free for this test";
  // "localhost" goes through the system's own host database.
  const Outcome result = Resolve(RedirectForm::kPortRequired, "localhost");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.out, "10.1.2.3");
  EXPECT_FALSE(result.socketLeftOpen);
  const std::string request = server.LastRequest();
  // Searching backwards from position 0 can match at the start alone, so this is a starts-with
  // check.
  EXPECT_EQ(request.rfind("GET / HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("*/*Accept-Language: zh-cn\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nHost: localhost\r\nConnection: Keep-Alive\r\n\r\n"),
            std::string::npos);
}

TEST(DomainResolver, RedirectWithoutPortDependsOnTheForm) {
  FakeHttpServer server(80, RedirectReply("http://10.1.2.3/"));
  ASSERT_TRUE(server.Listening());
  const Outcome library = Resolve(RedirectForm::kPortRequired, "cam.dyn", &LookUpLoopback);
  EXPECT_FALSE(library.ok);
  EXPECT_EQ(library.out, "127.0.0.1") << "out keeps the looked-up address";
  const Outcome module = Resolve(RedirectForm::kPortOptional, "cam.dyn", &LookUpLoopback);
  EXPECT_TRUE(module.ok);
  EXPECT_EQ(module.out, "10.1.2.3");
  // Both forms fetched the page; they differ in how they judge the reply.
  EXPECT_EQ(server.Connections(), 2);
}

TEST(DomainResolver, NoRedirectOrABadRedirectHostFailsWithTheLookedUpAddress) {
  for (const std::string& reply :
       {std::string(kOkReply), RedirectReply("http://evil\x01host:80/"),
        RedirectReply("http://" + std::string(60, 'a') + ":80/")}) {
    // Lives for one round of the loop, so port 80 is free again before the next reply's server
    // binds it.
    FakeHttpServer server(80, reply);
    ASSERT_TRUE(server.Listening());
    const Outcome result = Resolve(RedirectForm::kPortOptional, "cam.dyn", &LookUpLoopback);
    EXPECT_FALSE(result.ok) << reply;
    EXPECT_EQ(result.out, "127.0.0.1");
    EXPECT_FALSE(result.socketLeftOpen);
    EXPECT_EQ(server.Connections(), 1);
  }
}

TEST(DomainResolver, NothingListeningFailsWithTheLookedUpAddress) {
  // Relies on port 80 being unused: no fake server is started here, and a real one would answer
  // instead.
  const Outcome result = Resolve(RedirectForm::kPortRequired, "localhost");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.out, "127.0.0.1");
  EXPECT_FALSE(result.socketLeftOpen);
}

TEST(DomainResolver, DottedAddressIsNeverLookedUpNorRedirected) {
  FakeHttpServer server(80, RedirectReply("http://10.1.2.3:80/"));
  ASSERT_TRUE(server.Listening());
  g_lookups = 0;
  DomainResolver resolver(RedirectForm::kPortRequired, &LookUpLoopback);
  ASSERT_TRUE(resolver.InitSocket());
  char out[48] = {};
  EXPECT_TRUE(resolver.Resolve("127.0.0.1", out, sizeof out));
  EXPECT_STREQ(out, "127.0.0.1");
  EXPECT_EQ(g_lookups, 0);
  EXPECT_EQ(server.Connections(), 0);
}

TEST(DomainResolver, RefusedInputOpensNoConnection) {
  FakeHttpServer server(80, RedirectReply("http://10.1.2.3:80/"));
  ASSERT_TRUE(server.Listening());
  g_lookups = 0;
  // A name that finds nothing, header-splitting text, an empty host, and no socket at all.
  EXPECT_EQ(Resolve(RedirectForm::kPortRequired, "nowhere", &LookUpNothing).out, "untouched");
  EXPECT_FALSE(Resolve(RedirectForm::kPortRequired, "a\r\nX: y", &LookUpLoopback).ok);
  EXPECT_FALSE(Resolve(RedirectForm::kPortRequired, "", &LookUpLoopback).ok);
  // "nowhere" accounts for the one lookup; the split header and the empty host were refused before
  // theirs.
  EXPECT_EQ(g_lookups, 1);
  DomainResolver unopened(RedirectForm::kPortRequired, &LookUpLoopback);
  char out[48] = "untouched";
  EXPECT_FALSE(unopened.Resolve("cam.dyn", out, sizeof out));
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(server.Connections(), 0);
}

}  // namespace
