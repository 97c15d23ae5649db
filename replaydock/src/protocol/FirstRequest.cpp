/*
 * Splits a connection's first read into header, payload and leftover bytes, then picks a verdict
 * from the command. Sizes are checked before the bytes are used, and a read that ends too early
 * returns with the verdict untouched.
 */
#include "FirstRequest.h"

#include <cstring>
#include <string_view>

namespace replaydock {

FirstRequest ParseFirstRequest(const uint8_t* bytes, size_t count) {
  using Verdict = FirstRequest::Verdict;
  FirstRequest request;
  const std::string_view read(reinterpret_cast<const char*>(bytes), count);
  const size_t preambleEnd = read.find("\r\n\r\n");
  if (preambleEnd == std::string_view::npos) return request;
  const size_t headerAt = preambleEnd + 4;
  // The blank line was found inside the read, so headerAt is at most count and the subtraction
  // cannot wrap.
  if (count - headerAt < sizeof(PlaybackPacketHeader)) return request;
  std::memcpy(&request.header, bytes + headerAt, sizeof(PlaybackPacketHeader));
  const uint32_t length = request.header.length;
  // Tested before completeness, so a length of 128 is refused without its payload having arrived.
  if (length > PB_FIRST_PAYLOAD_MAX) {
    request.verdict = Verdict::kTooLong;
    return request;
  }
  const size_t payloadAt = headerAt + sizeof(PlaybackPacketHeader);
  if (count - payloadAt < length) return request;
  request.payload.assign(read.substr(payloadAt, length));
  request.rest.assign(read.substr(payloadAt + length));
  switch (request.header.command) {
    case PB_CMD_LOGIN:
      request.verdict =
          length == sizeof(PlaybackLoginPayload) ? Verdict::kLogin : Verdict::kBadLogin;
      break;
    case PB_CMD_PLAY:
    case PB_CMD_DOWNLOAD:
      request.verdict = Verdict::kStream;
      break;
    default:
      request.verdict = Verdict::kUnsupported;
  }
  return request;
}

}  // namespace replaydock
