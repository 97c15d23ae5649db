/*
 * Builds and reads the records of the relay link. Integers are handled byte by byte, so neither
 * field alignment nor host byte order matters. Both builders zero the record first, so nothing
 * from its earlier use is sent.
 */
#include "RelayRecord.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace ferrylink {

// The bytes 90 1F 00 00 (hex) give 0x1F90, or 8080.
uint32_t ReadU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void WriteU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

namespace {

bool PutText(uint8_t* field, const char* text) {
  if (!text) return false;
  // Looking one byte past the field tells a text of exactly 30 bytes, which fits without a
  // terminator, from a longer one, which is refused.
  const size_t length = strnlen(text, kTextFieldSize + 1);
  if (length > kTextFieldSize) return false;
  std::memcpy(field, text, length);  // the zeroed record supplies the terminator when shorter
  return true;
}

}  // namespace

bool BuildRegisterRecord(RelayRecord& record, const char* deviceAddress, const char* user,
                         const char* password, int devicePort) {
  std::memset(record.bytes, 0, kRecordSize);
  record.bytes[offsets::kKind] = kRegisterKind;
  record.bytes[offsets::kKind + 1] = kRegisterKind;
  if (!PutText(record.bytes + offsets::kRegisterDevice, deviceAddress) ||
      !PutText(record.bytes + offsets::kRegisterUser, user) ||
      !PutText(record.bytes + offsets::kRegisterPassword, password)) {
    // The device address and user may already be in the record; unlike memset, this wipe cannot be
    // optimized away.
    SecureZeroMemory(record.bytes, kRecordSize);
    return false;
  }
  WriteU32(record.bytes + offsets::kRegisterDevicePort, uint32_t(devicePort));
  return true;
}

void BuildDataRecord(RelayRecord& record, const uint8_t* chunk, size_t length, bool live,
                     uint32_t tag) {
  std::memset(record.bytes, 0, kRecordSize);
  // Bytes beyond 992 are dropped without notice, so callers must split longer data themselves.
  if (length > kChunkMax) length = kChunkMax;
  record.bytes[offsets::kKind] = kDataKind;
  std::memcpy(record.bytes + offsets::kPayload, chunk, length);
  WriteU32(record.bytes + offsets::kLiveFlag, live ? 1 : 0);
  WriteU32(record.bytes + offsets::kTag, tag);
  WriteU32(record.bytes + offsets::kChunkLength, uint32_t(length));
}

uint32_t LiveFlagOf(const RelayRecord& record) {
  return ReadU32(record.bytes + offsets::kLiveFlag);
}
uint32_t TagOf(const RelayRecord& record) { return ReadU32(record.bytes + offsets::kTag); }
uint32_t PayloadLengthOf(const RelayRecord& record) {
  return ReadU32(record.bytes + offsets::kPayloadLength);
}

bool ParseSetupRecord(const RelayRecord& record, LiveStreamGroup& group) {
  const char* text = reinterpret_cast<const char*>(record.bytes + offsets::kSetupGroup);
  const size_t length = strnlen(text, kGroupFieldSize);
  // A length equal to the field size means that no NUL was found.
  if (length == 0 || length == kGroupFieldSize) return false;
  // Filled before the remaining checks, so the group's text may have changed even when the result
  // is false.
  group.address.assign(text, length);
  in_addr address{};
  if (inet_pton(AF_INET, group.address.c_str(), &address) != 1) return false;
  if ((ntohl(address.s_addr) & 0xF0000000u) != 0xE0000000u) return false;
  const uint32_t port = ReadU32(record.bytes + offsets::kSetupPort);
  if (port < 1 || port > 65535) return false;
  group.addressNet = address.s_addr;
  group.port = uint16_t(port);
  return true;
}

}  // namespace ferrylink
