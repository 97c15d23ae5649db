#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The camera's binary channels: command packets tagged "MO_O" and video-channel packets tagged
// "MO_V", each a 23-byte header and a payload; every multi-byte field is little-endian.
namespace bseries {

constexpr size_t kHeaderBytes = 23;
constexpr size_t kPayloadLengthAt = 15;
constexpr size_t kOpAt = 4;
constexpr char kCommandTag[] = "MO_O";
constexpr char kVideoTag[] = "MO_V";

// The 23-byte header as it goes on the wire.
#pragma pack(push, 1)
struct PacketHeader {
  char tag[4];
  uint16_t op;
  uint8_t zero6;
  uint32_t zero7;
  uint32_t zero11;
  uint32_t payloadLength;
  uint32_t zero19;
};
#pragma pack(pop)
static_assert(sizeof(PacketHeader) == kHeaderBytes, "packet header layout");

// Command ops the module sends.
enum CommandOp : uint16_t {
  kOpLoginStart = 0,
  kOpCredentials = 2,
  kOpOpenVideo = 4,
  kOpStop = 6,
  kOpListenOn = 8,
  kOpListenOff = 10,
  kOpTalkOn = 11,
  kOpTalkOff = 13,
  kOpKeepAlive = 255,
};

// Ops the camera sends on the command channel.
enum CameraOp : uint16_t {
  kReplyLoginStart = 1,
  kReplyCredentials = 3,
  kReplyOpenVideo = 5,
  kReplyListenOn = 9,
  kReplyTalkOn = 12,
  kNotifyAlarm = 25,
};

// Account and password each go out as at most 12 characters and a zero byte.
constexpr size_t kCredentialChars = 12;
constexpr size_t kCredentialsPayloadBytes = 26;

std::vector<uint8_t> BuildPacket(const char* tag, uint16_t op, const void* payload, size_t length);
std::vector<uint8_t> BuildCommand(uint16_t op);
std::vector<uint8_t> BuildSwitchCommand(uint16_t op);  // payload: one byte 1
std::vector<uint8_t> BuildCredentials(const std::string& account, const std::string& password);
// The 27-byte video request: "MO_V", op 0, payload length 4, the ticket.
std::vector<uint8_t> BuildVideoRequest(uint32_t ticket);

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Position of the first whole tag at or after from, or npos.
size_t FindTag(const uint8_t* data, size_t length, size_t from, const char* tag);

}  // namespace bseries
