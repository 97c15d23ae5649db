/*
 * Holds the digest against three known HMAC-SHA256 results, one of them with key and data both
 * empty, then checks the random bytes and the comparison. Hex turns the raw digest into lower-case
 * text, so that a mismatch can be read in the test output.
 */
#include "crypto/HmacSha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const uint8_t* bytes, size_t length) {
  std::string text;
  // Two hex digits and the terminating null.
  char two[3];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    text += two;
  }
  return text;
}

}  // namespace

TEST(HmacSha256, KnownDigestsAndAnEmptyKey) {
  struct Case {
    std::string key, data, digest;
  } cases[] = {
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"key", "The quick brown fox jumps over the lazy dog",
       "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8"},
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const Case& c : cases) {
    uint8_t out[wvcrypto::kSha256Bytes];
    ASSERT_TRUE(wvcrypto::HmacSha256(c.key.data(), c.key.size(), c.data.data(), c.data.size(), out)) << c.key;
    EXPECT_EQ(Hex(out, sizeof out), c.digest) << c.key;
  }
}

TEST(HmacSha256, RandomBytesDifferAndComparisonSeesEveryByte) {
  uint8_t a[16] = {}, b[16] = {};
  ASSERT_TRUE(wvcrypto::RandomBytes(a, sizeof a));
  ASSERT_TRUE(wvcrypto::RandomBytes(b, sizeof b));
  EXPECT_FALSE(wvcrypto::EqualInConstantTime(a, b, sizeof a));
  std::copy(a, a + 16, b);
  EXPECT_TRUE(wvcrypto::EqualInConstantTime(a, b, sizeof a));
  // Only the lowest bit of the last byte differs now, so a comparison that stopped short would
  // still report equality.
  b[15] ^= 1;
  EXPECT_FALSE(wvcrypto::EqualInConstantTime(a, b, sizeof a));
}
