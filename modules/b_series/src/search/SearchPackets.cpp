/*
 * Builds the search probe for this build's camera series and turns a camera's answer into a
 * SearchReply. Both parsers check the length once, before they write, and then read at fixed
 * offsets. They rely on ParseSearchReply having zeroed the reply, which ends the raw fields and
 * flag with a zero.
 */
#include "SearchPackets.h"

#include <cstdio>
#include <cstring>

#include "SeriesTraits.h"

namespace bseries {
namespace {

constexpr size_t kPayloadLengthAt = 15;
constexpr size_t kBodyAt = 23;

// At most width bytes up to the first NUL, always NUL-terminated within the field.
void CopyText(char* field, size_t fieldSize, const uint8_t* from, size_t width) {
  // The second test leaves room for the NUL: 13 bytes without a NUL fill a 14-byte field with 13
  // characters and the terminator.
  size_t length = 0;
  while (length < width && length + 1 < fieldSize && from[length] != 0) ++length;
  std::memcpy(field, from, length);
  field[length] = '\0';
}

template <size_t N>
void CopyTextAt(char (&field)[N], const uint8_t* area, size_t at, size_t width) {
  CopyText(field, N, area + at, width);
}

void Dotted(char (&text)[17], const uint8_t* octets) {
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
}

std::vector<uint8_t> BuildBSearchProbe() {
  std::vector<uint8_t> probe(kBSearchProbeBytes, 0);
  // The length 4 at byte 15 covers bytes 23 to 26, which end the 27-byte probe.
  std::memcpy(probe.data(), "MO_I", 4);
  probe[kPayloadLengthAt] = 4;  // little-endian 4; op code 0
  probe[kBodyAt + 3] = 1;
  return probe;
}

std::vector<uint8_t> BuildLSearchProbe() { return {0x44, 0x48, 0x01, 0x01}; }

bool ParseBSearchReply(const uint8_t* data, size_t length, SearchReply* reply) {
  if (length < kBSearchReplyBytes) return false;
  CopyTextAt(reply->deviceId, data, 23, 13);
  CopyTextAt(reply->name, data, 36, 21);
  Dotted(reply->address, data + 57);
  Dotted(reply->mask, data + 61);
  Dotted(reply->gateway, data + 65);
  Dotted(reply->dns, data + 69);
  std::memcpy(reply->raw1, data + 77, 4);
  std::memcpy(reply->raw2, data + 81, 4);
  // High byte first, unlike the L answer: 0x27 0x10 gives "10000".
  std::snprintf(reply->port, sizeof reply->port, "%d", (data[85] << 8) | data[86]);
  reply->flag[0] = data[87];
  return true;
}

bool ParseLSearchReply(const uint8_t* data, size_t length, SearchReply* reply) {
  if (length < kLSearchReplyBytes) return false;
  uint8_t area[kLSearchReplyArea] = {};
  // A longer answer is cut at 516 bytes; a shorter one leaves zeros behind it.
  std::memcpy(area, data, length < sizeof area ? length : sizeof area);
  CopyTextAt(reply->address, area, 4, 16);
  CopyTextAt(reply->mask, area, 20, 16);
  CopyTextAt(reply->gateway, area, 36, 16);
  CopyTextAt(reply->dns, area, 68, 16);
  const uint8_t* mac = area + 84;
  std::snprintf(reply->deviceId, sizeof reply->deviceId, "%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  // Low byte first: 0x98 0x21 gives 0x2198, "8600".
  std::snprintf(reply->port, sizeof reply->port, "%d", area[90] | (area[91] << 8));
  CopyTextAt(reply->name, area, 124, 80);
  std::memcpy(reply->raw1, area + 204, 16);
  std::memcpy(reply->raw2, area + 220, 81);
  reply->flag[0] = area[301];
  return true;
}

}  // namespace

std::vector<uint8_t> BuildSearchProbe() { return kLSeries ? BuildLSearchProbe() : BuildBSearchProbe(); }

bool ParseSearchReply(const uint8_t* data, size_t length, SearchReply* reply) {
  // The reply must not be null; null data still leaves it cleared.
  std::memset(reply, 0, sizeof *reply);
  if (!data) return false;
  const bool parsed = kLSeries ? ParseLSearchReply(data, length, reply) : ParseBSearchReply(data, length, reply);
  if (!parsed) std::memset(reply, 0, sizeof *reply);
  return parsed;
}

}  // namespace bseries
