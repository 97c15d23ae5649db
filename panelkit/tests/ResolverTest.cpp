// The exported resolver over a web server on 127.0.0.1:80.
#include <gtest/gtest.h>

#include "http_redirect/FakeHttpServer.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/CQivDomainToIP.h"

namespace {

TEST(CQivDomainToIP, RedirectWithPortWinsAndDottedAddressesStay) {
  fakes::FakeHttpServer server(80, fakes::RedirectReply("http://10.9.8.7:81/"));
  ASSERT_TRUE(server.Listening());
  CQivDomainToIP resolver;
  ASSERT_EQ(resolver.InitSocket(), 1);
  char out[48] = {};
  EXPECT_EQ(resolver.DoMainToIP("localhost", out), 1);
  // Only the host part of the redirect comes back; port 81 is dropped.
  EXPECT_STREQ(out, "10.9.8.7");

  CQivDomainToIP copy(resolver);
  EXPECT_EQ(copy.DoMainToIP("192.168.0.9", out), 0) << "a copy has no socket until InitSocket";
  ASSERT_EQ(copy.InitSocket(), 1);
  EXPECT_EQ(copy.DoMainToIP("192.168.0.9", out), 1);
  EXPECT_STREQ(out, "192.168.0.9");
  // The single connection came from the "localhost" lookup; the dotted address was answered
  // without contacting this server.
  EXPECT_EQ(server.Connections(), 1);
}

TEST(CQivDomainToIP, TrandomainToIpGivesTheLookedUpAddressWithoutRedirect) {
  // A 200 reply names no redirect target, so the address looked up for localhost itself must come
  // back.
  fakes::FakeHttpServer server(80, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  ASSERT_TRUE(server.Listening());
  char out[48];
  EXPECT_EQ(CPublicSet::TrandomainToIp("localhost", out), 1);
  EXPECT_STREQ(out, "127.0.0.1");
  EXPECT_EQ(CPublicSet::TrandomainToIp("bad host", out), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
