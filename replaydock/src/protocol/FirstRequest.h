#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "PlaybackProtocol.h"

namespace replaydock {

// The first request of a connection, taken from its first read: a preamble ending with an
// empty line, a PlaybackPacketHeader and its payload.
struct FirstRequest {
  enum class Verdict {
    kLogin,          // PB_CMD_LOGIN with exactly a PlaybackLoginPayload
    kStream,         // PB_CMD_PLAY or PB_CMD_DOWNLOAD; the open mode and payload still need checks
    kTooLong,        // a payload above PB_FIRST_PAYLOAD_MAX: closed, and said so
    kUnsupported,    // another command: closed, and said so
    kNothingUsable,  // no preamble end, or a header or payload cut short: closed, and said so
    kBadLogin        // a login whose payload is not exactly 64 bytes: closed without a word
  };
  Verdict verdict = Verdict::kNothingUsable;
  PlaybackPacketHeader header{};
  std::string payload;
  // Bytes that followed the payload in the same read: the next requests of a session.
  std::string rest;
};

FirstRequest ParseFirstRequest(const uint8_t* bytes, size_t count);

}  // namespace replaydock
