#pragma once
// The 60 bytes of a record query for device 1 ("127.0.0.1:9000-C1"), all types, the whole of
// 31 July 2013, as the NVR must receive them: the form and the dialog's query both give these.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace reel_test {

inline void ExpectWholeDayQuery(const char* bytes) {
  auto at = [&](size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
  };
  EXPECT_EQ(at(0), 1);
  EXPECT_STREQ(bytes + 4, "127.0.0.1:9000-C1");
  EXPECT_EQ(at(36), 0);
  EXPECT_EQ(at(40), 2013);
  EXPECT_EQ(at(44), 7);
  EXPECT_EQ(at(48), 31);
  EXPECT_EQ(at(52), 0);
  EXPECT_EQ(at(56), 86399);
}

}  // namespace reel_test
