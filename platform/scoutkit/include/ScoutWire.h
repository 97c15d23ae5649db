#pragma once
// Scoutkit's search protocol on UDP: a search goes to the group address and port (or to the
// search-destination seam's address in tests); every device answers the sender with its record.
// A network setting goes the same way and carries a keyed digest instead of the password.
#include <cstdint>

#include "Scoutkit.h"

namespace scoutwire {

constexpr char kMagic[4] = {'S', 'C', 'K', '1'};

enum Kind : uint8_t {
  kSearch = 1,   // no payload
  kAnswer = 2,   // payload: ScoutDeviceRecord
  kNetwork = 3,  // payload: NetworkRequest
};

#pragma pack(push, 1)
struct Header {
  char magic[4];
  uint8_t kind;
  uint8_t reserved;
  uint16_t length;    // payload bytes
  uint32_t sequence;  // the search an answer belongs to
};

// proof = HMAC-SHA256 under the device password of every byte before it.
struct NetworkRequest {
  char deviceId[64];
  char user[32];
  uint32_t mode;  // ScoutNetworkMode
  ScoutNetConfig config;  // mode 1
  char port[16];          // mode 2
  uint8_t nonce[16];      // fresh for every request
  uint8_t proof[32];
};
#pragma pack(pop)

static_assert(sizeof(Header) == 12, "header layout");
static_assert(sizeof(NetworkRequest) == 64 + 32 + 4 + 108 + 16 + 16 + 32, "request layout");

constexpr size_t kProofOffset = sizeof(NetworkRequest) - 32;

}  // namespace scoutwire
