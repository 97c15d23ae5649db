// Values cut out of the camera's replies, query encoding, and how login-probe and
// brand replies are judged.
#include <gtest/gtest.h>

#include "CgiText.h"
#include "DeviceBrand.h"
#include "LoginProbe.h"

using namespace bseries;

// The equals sign and the quotes are stripped from the value. Without a closing semicolon the
// result is empty, so a value cut off with the reply is not returned in part.
TEST(CgiText, ValuesComeFromTheirKeyUpToTheSemicolon) {
  const std::string reply = "HTTP/1.1 200 OK\r\n\r\nvar alias='cam1';\r\nvar port=81;\r\nvar tail=5";
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"var alias", "cam1"}, {"var port", "81"}, {"var missing", ""},
      {"var tail", ""},  // no ';' after it
      {"HTTP/1.1", ""},  // at the very start of the text
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractCgiValue(reply, c.key), c.expected) << c.key;
  EXPECT_EQ(ExtractCgiValue("", "var a"), "");
  EXPECT_EQ(ExtractCgiValue(reply, ""), "");
}

// The upper-case variant matches a lower-case key and, unlike ExtractCgiValue, takes a last value
// that has no semicolon. A key at position 0 counts as missing there, while ExtractBetween finds
// one.
TEST(CgiText, UpperCaseRepliesAndMarkedValues) {
  const std::string upper = "X\r\nVAR A=1;VAR B='X';VAR C=7";
  EXPECT_EQ(ExtractUpperCgiValue(upper, "var b"), "X");
  EXPECT_EQ(ExtractUpperCgiValue(upper, "var a"), "1");
  EXPECT_EQ(ExtractUpperCgiValue(upper, "var c"), "7");  // to the end of the text
  EXPECT_EQ(ExtractUpperCgiValue(upper, "X"), "");       // found at position 0
  EXPECT_EQ(ExtractBetween("ap_number=3;", "ap_number=", ";"), "3");
  EXPECT_EQ(ExtractBetween("x ap_ssid[0]='home net';", "ap_ssid[0]=", ";"), "home net");
  EXPECT_EQ(ExtractBetween("ap_number=12", "ap_number=", ";"), "12");
  EXPECT_EQ(ExtractBetween("nothing here", "ap_number=", ";"), "");
}

TEST(CgiText, QueryValues) {
  // Letters, digits and - _ . ~ stay as they are; other bytes become % and two upper-case hex
  // digits. 0xE9 must be treated as unsigned to come out as %E9.
  EXPECT_EQ(PercentEncode("Az09-_.~ &=?/#%+\x01\xE9"), "Az09-_.~%20%26%3D%3F%2F%23%25%2B%01%E9");
}

// A 200 reply alone is not acceptance: the page without camera settings counts as no answer.
TEST(LoginProbe, RepliesAreJudgedUpperCased) {
  struct Case {
    const char* reply;
    int expected;
  } cases[] = {
      {"HTTP/1.1 401 Unauthorized\r\n\r\n", kProbeRefused},
      {"HTTP/1.1 200 OK\r\n\r\nvar resolution=8;\r\n", kProbeAccepted},
      {"HTTP/1.1 200 OK\r\n\r\n<html><body>camera</body></html>", kProbeNoAnswer},
      {"", kProbeNoAnswer},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeProbeReply(c.reply), c.expected) << c.reply;
}

// Key, quotes, semicolon and letter case all have to match; each refused reply breaks just one of
// them.
TEST(LoginProbe, TheBrandMustBeOurWordInQuotesExactly) {
  const std::string word = kDeviceBrandWord;
  EXPECT_TRUE(ReplyNamesBrand("x\r\nvar mid='" + word + "';\r\n", word.c_str()));
  EXPECT_TRUE(ReplyNamesBrand("var mid='abc';", "abc"));
  EXPECT_FALSE(ReplyNamesBrand("var mid='ABC';", "abc"));
  EXPECT_FALSE(ReplyNamesBrand("var mid=abc;", "abc"));
  EXPECT_FALSE(ReplyNamesBrand("var mid='abc'", "abc"));  // no ';'
  EXPECT_FALSE(ReplyNamesBrand("var pid='abc';", "abc"));
}
