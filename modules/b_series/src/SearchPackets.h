#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The LAN search's datagrams: the "MO_I" probe broadcast to port 10000, and the answers the
// cameras send back (read at fixed offsets up to byte 87).
namespace bseries {

constexpr size_t kSearchProbeBytes = 27;
constexpr size_t kSearchReplyBytes = 88;  // a shorter datagram is not a usable answer
constexpr size_t kSearchReceiveBytes = 1024;

// Every field is NUL-terminated, raw fields and the flag byte included, so a receiver that
// reads any of them as text stops inside it.
struct SearchReply {
  char deviceId[14];
  char name[22];
  char address[16];
  char port[8];
  uint8_t raw77[5];
  uint8_t raw81[5];
  char mask[16];
  char gateway[16];
  char dns[16];
  uint8_t flag[2];
};

std::vector<uint8_t> BuildSearchProbe();

// False, with reply cleared, when the datagram is too short for the fields it is read for.
bool ParseSearchReply(const uint8_t* data, size_t length, SearchReply* reply);

}  // namespace bseries
