/*
 * Checks how many body bytes of an HTTP answer are still to come, given the part received so far.
 * An answer without a complete header or a usable length owes nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "ResponseLength.h"

using ferrylink::BodyBytesBeyond;

namespace {

struct Case {
  const char* answer;
  size_t owed;
};

size_t Owed(const std::string& answer) {
  return BodyBytesBeyond(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
}

}  // namespace

TEST(ResponseLength, BodyStillToComeIsTheDeclaredLengthLessWhatIsHere) {
  // The second answer declares 10 bytes and holds 4, so 6 are owed. The fourth holds more than it
  // declares, and the difference must end at 0, not wrap around as a size_t.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\n0123456789", 0},
      {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\n0123", 6},
      {"HTTP/1.1 200 OK\r\ncontent-length:\t 2000\r\n\r\n", 2000},
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n0123456789", 0},
      {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nno length", 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\nServer: still in the headers", 0},
      {"HTTP/1.1 200 OK\r\nX-Content-Length: 50\r\n\r\n", 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: none\r\n\r\n", 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Owed(c.answer), c.owed) << c.answer;
}
