// The protocol's parsers: first request, control requests, stream opens and login texts.
#include <gtest/gtest.h>

#include <cstring>

#include "ControlRequest.h"
#include "FirstRequest.h"
#include "LoginPayload.h"
#include "StreamOpenRequest.h"

using namespace replaydock;

namespace {

// `length` is written as given and need not match the bytes a test appends, which is how cut and
// oversized requests are made.
std::string Header(uint32_t command, uint32_t argument, uint32_t argument2, uint32_t length) {
  PlaybackPacketHeader header{command, 0, argument, argument2, length};
  return std::string(reinterpret_cast<char*>(&header), sizeof(header));
}

FirstRequest Parse(const std::string& bytes) {
  return ParseFirstRequest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(FirstRequestTest, SortsTheFirstReadIntoAVerdict) {
  using V = FirstRequest::Verdict;
  const std::string pre = "GET / HTTP/1.0\r\nX: y\r\n\r\n";
  // Verdicts hang on the length the header claims as well as on the bytes that came. A login
  // claiming 63 bytes is a bad login, but one claiming 64 with 63 behind it is merely incomplete,
  // so nothing usable. The length 0xFFFFFFFF comes with no payload at all and still counts as too
  // long, so the limit has to be applied before the payload is looked for.
  struct Case {
    const char* what;
    std::string bytes;
    V verdict;
  } cases[] = {
      {"login", pre + Header(1, 0, 0, 64) + std::string(64, 'u'), V::kLogin},
      {"login, bare preamble", "\r\n\r\n" + Header(1, 0, 0, 64) + std::string(64, 'u'), V::kLogin},
      {"login of 63 bytes", pre + Header(1, 0, 0, 63) + std::string(63, 'u'), V::kBadLogin},
      {"login of 65 bytes", pre + Header(1, 0, 0, 65) + std::string(65, 'u'), V::kBadLogin},
      {"play", pre + Header(5, 0, 0, 5) + "a.264", V::kStream},
      {"download", pre + Header(8, 1, 0, 60) + std::string(60, '\0'), V::kStream},
      {"payload of 128", pre + Header(5, 0, 0, 128) + std::string(128, 'a'), V::kTooLong},
      {"length as negative", pre + Header(5, 0, 0, 0xFFFFFFFFu), V::kTooLong},
      {"other command", pre + Header(3, 0, 0, 0), V::kUnsupported},
      {"no preamble end", "\r\n" + Header(1, 0, 0, 64) + std::string(64, 'u'), V::kNothingUsable},
      {"header cut", pre + Header(1, 0, 0, 64).substr(0, 19), V::kNothingUsable},
      {"payload cut", pre + Header(1, 0, 0, 64) + std::string(63, 'u'), V::kNothingUsable},
      {"nothing", "", V::kNothingUsable},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.bytes).verdict, c.verdict) << c.what;
}

TEST(FirstRequestTest, KeepsTheBytesAfterTheFirstRequest) {
  // A client may send its next request right behind the login, and both can arrive in one read.
  // Bytes past the 64 claimed must be handed on, or that request would be lost.
  const std::string next = Header(3, 0, 0, 0);
  const FirstRequest request =
      Parse("\r\n\r\n" + Header(1, 7, 0, 64) + std::string(64, 'p') + next);
  EXPECT_EQ(request.header.argument, 7u);
  EXPECT_EQ(request.payload, std::string(64, 'p'));
  EXPECT_EQ(request.rest, next);
}

TEST(StreamOpenTest, TakesANameOrAQueryAndNothingElse) {
  // The header's first argument picks the form: 0 means the payload is a path, 1 means it is a
  // query of exactly 60 bytes. The NUL case passes a length to the string constructor, which would
  // otherwise stop at the NUL and test just "a".
  struct Case {
    const char* what;
    uint32_t mode;
    std::string payload;
    uint32_t status;
  } cases[] = {
      {"by name", 0, "M:\\MediaRecord\\a.264", PB_OK},
      {"by name, 127 bytes", 0, std::string(127, 'a'), PB_OK},
      {"by name, empty", 0, "", PB_ERR_BAD_ARG},
      {"by name, NUL inside", 0, std::string("a\0b", 3), PB_ERR_BAD_ARG},
      {"by name, share", 0, "\\\\host\\share\\a.264", PB_ERR_BAD_ARG},
      {"by time", 1, std::string(60, '\0'), PB_OK},
      {"by time, 59 bytes", 1, std::string(59, '\0'), PB_ERR_BAD_ARG},
      {"by time, 61 bytes", 1, std::string(61, '\0'), PB_ERR_BAD_ARG},
      {"mode 2", 2, "a.264", PB_ERR_BAD_ARG},
  };
  for (const Case& c : cases) {
    PlaybackPacketHeader header{PB_CMD_PLAY, 0, c.mode, 0, uint32_t(c.payload.size())};
    StreamOpenRequest open;
    EXPECT_EQ(CheckStreamOpen(header, c.payload, &open), c.status) << c.what;
  }
}

TEST(ControlRequestTest, DecodesRequestsAndDropsOutOfRangeSteering) {
  using K = ControlRequest::Kind;
  // A query of the wrong size has its own kind, while steering outside its range (percent 0 to 99,
  // id 0 to 1023) and unknown commands are ignored.
  struct Case {
    const char* what;
    uint32_t command, argument, argument2;
    std::string payload;
    K kind;
  } cases[] = {
      {"device list", 3, 0, 0, "", K::kDeviceList},
      {"record query", 4, 0, 0, std::string(60, 'q'), K::kRecordQuery},
      {"record query of 59 bytes", 4, 0, 0, std::string(59, 'q'), K::kBadRecordQuery},
      {"record query without payload", 4, 0, 0, "", K::kBadRecordQuery},
      {"seek", 9, 50, 1023, "", K::kSeek},
      {"seek 100", 9, 100, 1, "", K::kIgnored},
      {"seek id 1024", 9, 50, 1024, "", K::kIgnored},
      {"position", 16, 0, 7, "", K::kPosition},
      {"position id 1024", 16, 0, 1024, "", K::kIgnored},
      {"keepalive", 77, 0, 0, "", K::kIgnored},
  };
  for (const Case& c : cases) {
    PlaybackPacketHeader header{c.command, 0, c.argument, c.argument2, uint32_t(c.payload.size())};
    const ControlRequest request = DecodeControlRequest(header, c.payload);
    EXPECT_EQ(request.kind, c.kind) << c.what;
    if (c.kind == K::kSeek) {
      EXPECT_EQ(request.percent, 50u);
    }
  }
  // 1399 is the largest payload length accepted, and -1 means refused. 0x80000000 would be
  // negative as a signed 32-bit number and slip under a signed limit check, so it is tried too.
  PlaybackPacketHeader header{};
  header.length = 1399;
  EXPECT_EQ(ControlPayloadLength(header), 1399);
  header.length = 1400;
  EXPECT_EQ(ControlPayloadLength(header), -1);
  header.length = 0x80000000u;
  EXPECT_EQ(ControlPayloadLength(header), -1);
}

TEST(LoginCredentialsTest, FullFieldsAreTerminated) {
  PlaybackLoginPayload login{};
  // Fills all 32 bytes of the user field and leaves no room for a NUL. Read as a C string it would
  // run on past the field, so the class has to end the text itself.
  std::memset(login.user, 'u', 32);
  std::memcpy(login.password, "secret", 6);
  const LoginCredentials credentials(
      std::string(reinterpret_cast<char*>(&login), sizeof(login)));
  EXPECT_EQ(std::string(credentials.User()), std::string(32, 'u'));
  EXPECT_EQ(std::string(credentials.Password()), "secret");
}
