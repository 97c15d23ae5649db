#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ferrylink {

// Everything on the relay link travels in records of exactly 1012 bytes; integers are 32-bit
// little-endian at fixed, unaligned offsets, and bytes no field covers are 0.
constexpr size_t kRecordSize = 1012;
constexpr size_t kTextFieldSize = 30;   // each text of the register record
constexpr size_t kChunkMax = 992;       // bytes of a local request per data record
constexpr size_t kPayloadMax = 995;     // bytes a server record can carry
constexpr uint32_t kSetupLength = 40;   // length field of the setup record
constexpr size_t kGroupFieldSize = 32;  // multicast group text in the setup record

// Who handed a record to the dispatch.
enum RecordSource : int { kFromServer = 1, kFromLocal = 2 };

struct RelayRecord {
  uint8_t bytes[kRecordSize];
};
static_assert(sizeof(RelayRecord) == 1012, "relay records are 1012 bytes on the wire");

namespace offsets {
constexpr size_t kKind = 0;
constexpr size_t kRegisterDevice = 2;
constexpr size_t kRegisterUser = 32;
constexpr size_t kRegisterPassword = 62;
constexpr size_t kRegisterDevicePort = 93;
constexpr size_t kPayload = 1;
constexpr size_t kLiveFlag = 996;
constexpr size_t kTag = 1000;
constexpr size_t kChunkLength = 1004;    // client to server
constexpr size_t kPayloadLength = 1008;  // server to client
constexpr size_t kSetupGroup = 1;
constexpr size_t kSetupPort = 33;
}  // namespace offsets

constexpr uint8_t kRegisterKind = 0x30;
constexpr uint8_t kDataKind = 0x31;

uint32_t ReadU32(const uint8_t* at);
void WriteU32(uint8_t* at, uint32_t value);

// The first record on a link. False when a text is missing or does not fit its 30-byte field.
bool BuildRegisterRecord(RelayRecord& record, const char* deviceAddress, const char* user,
                         const char* password, int devicePort);

// One chunk (1 to 992 bytes) of what a local connection sent.
void BuildDataRecord(RelayRecord& record, const uint8_t* chunk, size_t length, bool live,
                     uint32_t tag);

uint32_t LiveFlagOf(const RelayRecord& record);
uint32_t TagOf(const RelayRecord& record);
uint32_t PayloadLengthOf(const RelayRecord& record);
inline const uint8_t* PayloadOf(const RelayRecord& record) {
  return record.bytes + offsets::kPayload;
}

// What a setup record asks for: a multicast group and port.
struct LiveStreamGroup {
  std::string address;      // dotted IPv4 text
  uint32_t addressNet = 0;  // the same, in network byte order
  uint16_t port = 0;
};

// False unless the group is NUL-terminated within its 32 bytes, names a multicast address
// (224.0.0.0/4) and the port is 1..65535.
bool ParseSetupRecord(const RelayRecord& record, LiveStreamGroup& group);

}  // namespace ferrylink
