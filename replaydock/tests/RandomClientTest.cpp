// A client that sends mutated requests to the live server for about 20 seconds; afterwards the
// server is alive and serves a valid login and play. The seed is printed; RDK_RANDOM_SEED
// replays one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "PlaybackClient.h"
#include "RecordFixtures.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"

using namespace replaydock_test;

namespace {

const std::string kFile = "2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264";

// One generator makes the choices, so a seed fixes the sequence of draws. How many rounds fit into
// the run still depends on timing, and adding or removing a draw changes what a given seed does
// from there on.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}
  // Gives 0 to limit - 1; a limit of 0 gives 0 instead of a division by zero.
  uint32_t Below(uint32_t limit) { return limit ? random_() % limit : 0; }
  bool Chance(int percent) { return Below(100) < uint32_t(percent); }
  std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = char(random_());
    return bytes;
  }
  // A value near the interesting edges, or anything.
  uint32_t Number() {
    // Holds values on both sides of the parsers' limits: 59 to 61 around the 60-byte query, 63 to
    // 65 around the 64-byte login, 99 and 100 for a seek's percent, 127 and 128 for a first
    // payload, 1023 and 1024 for ids, 1399 and 1400 for control payloads.
    static const uint32_t edges[] = {0, 1, 3, 4, 5, 8, 9, 16, 59, 60, 61, 63, 64, 65, 99, 100,
                                     127, 128, 1023, 1024, 1399, 1400, 4096, 0x7FFFFFFF,
                                     0x80000000u, 0xFFFFFFFFu};
    return Chance(70) ? edges[Below(sizeof(edges) / sizeof(edges[0]))] : uint32_t(random_());
  }
  // Flips, cuts or grows a valid message.
  std::string Mutate(std::string bytes) {
    // Makes 0 to 3 changes, so at least about a quarter of the messages go out as they were. The
    // loop also ends when a cut leaves nothing, since the cases below pick a position inside the
    // bytes.
    const int changes = int(Below(4));
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
      switch (Below(4)) {
        case 0: bytes[Below(uint32_t(bytes.size()))] = char(random_()); break;
        case 1: bytes.resize(Below(uint32_t(bytes.size()) + 1)); break;
        case 2: bytes += Noise(Below(200)); break;
        case 3: {
          const uint32_t value = Number();
          const size_t at = Below(uint32_t(bytes.size()));
          // Overwrites four bytes at any offset, aligned with a header field or not. Near the end,
          // where four would not fit, the message stays as it is.
          if (at + 4 <= bytes.size()) std::memcpy(&bytes[at], &value, 4);
          break;
        }
      }
    }
    return bytes;
  }

 private:
  std::mt19937 random_;
};

std::string Header(uint32_t command, uint32_t argument, uint32_t argument2, uint32_t length) {
  const PlaybackPacketHeader header{command, 0, argument, argument2, length};
  return Bytes(&header, sizeof(header));
}

std::string LoginRequest(bool valid) {
  PlaybackLoginPayload login{};
  std::memcpy(login.user, "viewer", 6);
  // No NUL is copied: the zeroed struct ends both texts. The counts 10 and 5 are the lengths of
  // the two passwords.
  std::memcpy(login.password, valid ? "watch-only" : "guess", valid ? 10 : 5);
  return "X\r\n\r\n" + Header(PB_CMD_LOGIN, 0, 0, 64) + Bytes(&login, sizeof(login));
}

void Drain(PlaybackClient& client, int ms) {
  char sink[65536];
  // `ms` bounds each wait for data, not the whole call. A recv of 0 (closed) or below (error) ends
  // the loop too.
  while (client.DataWithin(ms) && recv(client.Socket(), sink, sizeof(sink), 0) > 0) {
  }
}

}  // namespace

TEST(RandomClientTest, MutatedRequestsLeaveTheServerServing) {
  ClearStore();
  fixtures::StreamFileLayout layout;
  // 40 frames, 100 ms apart, give the 4000 ms set as the duration.
  layout.frames = fixtures::VideoFrames(40, 2000, 100, 5);
  layout.durationMs = 4000;
  const std::string file = fixtures::MakeStreamFile(layout);
  ASSERT_TRUE(WriteStoreFile(kFile, file));
  // Short waits, so half-sent requests end quickly.
  HostProcess host(AccountFlags({"--timeout", "300"}));
  ASSERT_TRUE(host.Ready()) << host.Output();

  const char* fixed = std::getenv("RDK_RANDOM_SEED");
  const uint32_t seed = fixed ? uint32_t(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
  std::printf("random client seed %u (set RDK_RANDOM_SEED to replay)\n", seed);
  // Flushed at once, so the seed is on record even if the test dies or hangs later.
  std::fflush(stdout);
  Mutator mutate(seed);
  const RecordQuery query = MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 0, 86400);
  const std::string path = StorePath(kFile);

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    ++rounds;
    PlaybackClient control(host.Port(), mutate.Chance(20) ? "127.0.0.2" : "127.0.0.1");
    // Shape 0 sends one first request and no more, 1 logs in and sends control requests, and 2
    // does the same with a stream opened beside it.
    const int shape = int(mutate.Below(3));
    if (shape == 0) {  // a mutated first request
      std::string first = mutate.Chance(50) ? LoginRequest(mutate.Chance(50))
                                            : "P\r\n\r\n" + Header(mutate.Chance(50) ? 5 : 8,
                                                                   mutate.Below(3), 0, 60) +
                                                  Bytes(&query, sizeof(query));
      control.SendBytes(mutate.Mutate(first));
      Drain(control, 50);
      continue;
    }
    control.SendBytes(LoginRequest(true));
    PlaybackPacketHeader reply{};
    // A login that fails here only ends the round; whether the server still works is judged after
    // the loop.
    if (!control.ReadExactly(&reply, sizeof(reply), 5000) || reply.argument != PB_OK) continue;
    std::unique_ptr<PlaybackClient> stream;
    if (shape == 2) {  // a stream, opened well or badly, read a little or not at all
      stream = std::make_unique<PlaybackClient>(host.Port());
      std::string open = mutate.Chance(50)
                             ? "P\r\n\r\n" + Header(PB_CMD_PLAY, 0, 0, uint32_t(path.size())) + path
                             : "P\r\n\r\n" + Header(PB_CMD_DOWNLOAD, 1, 0, 60) +
                                   Bytes(&query, sizeof(query));
      stream->SendBytes(mutate.Chance(60) ? open : mutate.Mutate(open));
      // In the other half of the cases the stream is left unread, so the server has to cope with a
      // client that takes nothing.
      if (mutate.Chance(50)) Drain(*stream, 20);
    }
    const int requests = int(mutate.Below(6));
    for (int i = 0; i < requests; ++i) {
      std::string request;
      switch (mutate.Below(5)) {
        case 0: request = Header(PB_CMD_DEVICE_LIST, 0, 0, 0); break;
        case 1: request = Header(PB_CMD_RECORD_QUERY, 0, 0, 60) + Bytes(&query, sizeof(query)); break;
        case 2: request = Header(PB_CMD_SEEK, mutate.Number(), mutate.Below(4), 0); break;
        case 3: request = Header(PB_CMD_GET_POS, mutate.Number(), mutate.Below(4), 0); break;
        // The header claims no payload, so the noise behind it stands where the next header is
        // expected.
        case 4: request = Header(mutate.Number(), 0, 0, 0) + mutate.Noise(mutate.Below(100)); break;
      }
      control.SendBytes(mutate.Chance(40) ? mutate.Mutate(request) : request);
    }
    Drain(control, 30);
  }
  std::printf("random client: %d rounds\n", rounds);

  // Still serving: a valid login, a play to the end, and the host's process alive.
  Session session(host.Port());
  const std::string printed = host.Output();
  // Shows at most the last 3000 characters; the size test keeps the subtraction from wrapping on
  // shorter output.
  ASSERT_EQ(session.status, PB_OK) << "seed " << seed << "; the host printed last:\n"
                                   << printed.substr(printed.size() > 3000 ? printed.size() - 3000 : 0);
  PlaybackClient stream(host.Port());
  ASSERT_EQ(stream.OpenByName(path).argument, uint32_t(PB_OK)) << "seed " << seed;
  // A play by name sends the stored file from its header to its last frame and leaves out the
  // trailer.
  EXPECT_EQ(stream.ReadToClose(), file.substr(0, file.size() - PB_TRAILER_BYTES)) << "seed " << seed;
  EXPECT_FALSE(host.Printed("host: done"));
}
