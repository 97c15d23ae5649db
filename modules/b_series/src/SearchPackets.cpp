/*
 * Builds the fixed search probe and decodes a camera's answer into text fields. Decoding checks
 * the length once and then reads at fixed offsets, the highest being 87. The reply is cleared
 * first, which terminates the raw fields and leaves an empty record on failure.
 */
#include "SearchPackets.h"

#include <cstdio>
#include <cstring>

namespace bseries {
namespace {

constexpr size_t kPayloadLengthAt = 15;
constexpr size_t kBodyAt = 23;

void CopyText(char* field, size_t fieldSize, const uint8_t* from, size_t width) {
  // Stops at a NUL, at the packet width or one short of the field, which keeps room for the
  // terminator.
  size_t length = 0;
  while (length < width && length + 1 < fieldSize && from[length] != 0) ++length;
  std::memcpy(field, from, length);
  field[length] = '\0';
}

void Dotted(char (&text)[16], const uint8_t* octets) {
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
}

}  // namespace

std::vector<uint8_t> BuildSearchProbe() {
  std::vector<uint8_t> probe(kSearchProbeBytes, 0);
  std::memcpy(probe.data(), "MO_I", 4);
  probe[kPayloadLengthAt] = 4;  // little-endian 4; op code 0
  probe[kBodyAt + 3] = 1;
  return probe;
}

bool ParseSearchReply(const uint8_t* data, size_t length, SearchReply* reply) {
  std::memset(reply, 0, sizeof *reply);
  if (!data || length < kSearchReplyBytes) return false;
  CopyText(reply->deviceId, sizeof reply->deviceId, data + 23, 13);
  CopyText(reply->name, sizeof reply->name, data + 36, 21);
  Dotted(reply->address, data + 57);
  Dotted(reply->mask, data + 61);
  Dotted(reply->gateway, data + 65);
  Dotted(reply->dns, data + 69);
  std::memcpy(reply->raw77, data + 77, 4);
  std::memcpy(reply->raw81, data + 81, 4);
  // The port arrives high byte first: 1F 90 reads as 8080.
  std::snprintf(reply->port, sizeof reply->port, "%d", (data[85] << 8) | data[86]);
  reply->flag[0] = data[87];
  return true;
}

}  // namespace bseries
