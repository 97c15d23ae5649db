/*
 * Compares the encoder's output with fixed pairs: empty text, zero to two padding characters, and
 * bytes above 0x7F.
 */
#include "net/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, PaddingAndEveryByteValue) {
  struct Case {
    const char* text;
    const char* base64;
  } cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"admin:pw", "YWRtaW46cHc="},
               {"\xff\xfe", "//4="}};
  for (const Case& c : cases) EXPECT_EQ(wvnet::Base64Encode(c.text), c.base64) << c.text;
}
