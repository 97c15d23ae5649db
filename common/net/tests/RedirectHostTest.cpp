/*
 * Runs ParseRedirectHost over a table of replies, once for each redirect form, and then against a
 * buffer barely too small and one just large enough. A table row holds the host expected under
 * either form. Success is judged by the text in the buffer, a refusal by the buffer still holding
 * its earlier content.
 */
#include "net/RedirectHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using wvnet::ParseRedirectHost;
using wvnet::RedirectForm;

struct Case {
  const char* name;
  std::string reply;
  const char* portRequired;  // expected host, or null for a refusal
  const char* portOptional;
};

// Adds no blank after the colon, so a row brings its own or leaves it out on purpose.
std::string Location(const std::string& value) {
  return "HTTP/1.1 302 Found\r\nServer: x\r\nLocation:" + value + "\r\nContent-Length: 0\r\n\r\n";
}

// The longest host that fits the 48-byte buffer in Expect together with its terminator. It must
// stay defined above kCases, which keeps pointers from its c_str().
const std::string k47(47, 'a');

const Case kCases[] = {
    {"address with port", Location(" http://10.0.0.5:8080/"), "10.0.0.5", "10.0.0.5"},
    {"address without port", Location(" http://10.0.0.5/"), nullptr, "10.0.0.5"},
    {"name to end of line", Location(" http://cam-1.dyn.example"), nullptr, "cam-1.dyn.example"},
    {"slash before a later colon", Location(" http://10.0.0.5/a:b"), "10.0.0.5", "10.0.0.5"},
    {"no space after header", Location("http://h:1"), "h", "h"},
    {"47 characters", Location(" http://" + k47 + ":80/"), k47.c_str(), k47.c_str()},
    {"48 characters", Location(" http://" + k47 + "a:80/"), nullptr, nullptr},
    {"empty host", Location(" http://:80/"), nullptr, nullptr},
    {"underscore", Location(" http://a_b:80/"), nullptr, nullptr},
    {"blank inside host", Location(" http://a b:80/"), nullptr, nullptr},
    {"other scheme", Location(" https://10.0.0.5:443/"), nullptr, nullptr},
    {"no location", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", nullptr, nullptr},
    {"location without line end", "HTTP/1.1 302 Found\r\nLocation: http://h:1/", nullptr, nullptr},
    {"scheme on a later line", "Location: /x\r\nRefresh: http://h:1/\r\n", nullptr, nullptr},
};

void Expect(const Case& c, RedirectForm form, const char* expected) {
  char out[48];
  // Fills the buffer with 47 marks and a terminator, so that a partial copy or an early terminator
  // changes the string compared below.
  std::memset(out, '#', sizeof out);
  out[sizeof out - 1] = '\0';
  const std::string before = out;
  const bool ok = ParseRedirectHost(c.reply.c_str(), form, out, sizeof out);
  if (expected) {
    EXPECT_TRUE(ok) << c.name;
    EXPECT_STREQ(out, expected) << c.name;
  } else {
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(before, out) << c.name << ": out must stay untouched";
  }
}

TEST(RedirectHost, TableOfRepliesForBothForms) {
  for (const Case& c : kCases) {
    Expect(c, RedirectForm::kPortRequired, c.portRequired);
    Expect(c, RedirectForm::kPortOptional, c.portOptional);
  }
}

TEST(RedirectHost, NeverWritesPastASmallBuffer) {
  // Room for five characters and the terminator: "abcdef" needs seven bytes and is refused, while
  // "abcde" needs exactly six.
  char out[6] = {'x', 'x', 'x', 'x', 'x', '\0'};
  EXPECT_FALSE(ParseRedirectHost(Location(" http://abcdef:1/").c_str(), RedirectForm::kPortRequired,
                                 out, sizeof out));
  EXPECT_STREQ(out, "xxxxx");
  EXPECT_TRUE(ParseRedirectHost(Location(" http://abcde:1/").c_str(), RedirectForm::kPortRequired,
                                out, sizeof out));
  EXPECT_STREQ(out, "abcde");
}

}  // namespace
