#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The LAN search's datagrams. The B cameras take the "MO_I" probe on port 10000 and answer with
// fields at fixed offsets up to byte 87; the L cameras take the 4-byte probe 44 48 01 01 on port
// 8600 and answer with texts at fixed offsets up to byte 301 (of at most 516 read).
namespace bseries {

constexpr size_t kSearchReceiveBytes = 1024;
constexpr size_t kBSearchProbeBytes = 27;
constexpr size_t kBSearchReplyBytes = 88;   // a shorter datagram is not a usable answer
constexpr size_t kLSearchProbeBytes = 4;
constexpr size_t kLSearchReplyBytes = 302;  // up to and with the flag byte
constexpr size_t kLSearchReplyArea = 516;   // what is read of an answer

// One camera's answer, ready for the search block. Every field is NUL-terminated, raw fields and
// the flag byte included, so a receiver that reads any of them as text stops inside it.
struct SearchReply {
  char name[81];
  char deviceId[14];   // B: the device ID; L: the hardware address as 12 lower-case hex digits
  char address[17];
  char port[8];
  uint8_t raw1[82];    // B: 4 bytes at 77; L: the bytes at 204
  uint8_t raw2[82];    // B: 4 bytes at 81; L: the bytes at 220
  char mask[17];
  char gateway[17];
  char dns[17];
  uint8_t flag[2];
};

// This build's probe and answers.
std::vector<uint8_t> BuildSearchProbe();
// False, with reply cleared, when the datagram is too short for the fields it is read for.
bool ParseSearchReply(const uint8_t* data, size_t length, SearchReply* reply);

}  // namespace bseries
