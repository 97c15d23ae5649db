#pragma once
// The H-series devices' own protocol, as VXSDK speaks it with a device: one TCP connection per
// login, little-endian messages of a 16-byte header and a payload. The client speaks first
// (so a device can tell this protocol from HTTP on the same port by the first four bytes), logs
// in by challenge and response (no password crosses the network), then sends requests that each
// get one reply with the same sequence number; the device pushes pictures and alarms between.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace vxwire {

constexpr char kMagic[4] = {'V', 'X', 'D', '1'};
// A message longer than this is a broken stream: the connection is dropped.
constexpr uint32_t kLargestPayload = 4u << 20;

enum MessageType : uint16_t {
  kHello = 1,       // client, empty; reply: HelloReply
  kLogin = 2,       // client, LoginRequest; reply: status only
  kPing = 3,        // client, empty, once a second; reply: status only
  kLiveStart = 4,   // client, PlayModeRecord; then the device sends kFrame messages
  kLiveStop = 5,    // client, empty
  kPtz = 6,         // client, two u32: code, speed
  kPtzEx = 7,       // client, u32 value
  kPreset = 8,      // client, two u32: action, preset
  kTransPtz = 9,    // client, raw bytes passed to the camera head
  kConfigSet = 10,  // client, u32 identifier + record bytes
  kConfigGet = 11,  // client, u32 identifier + u32 size; reply: status + record bytes
  kTalkStart = 12,  // client, u32 value
  kTalkData = 13,   // client, u32 value + sound bytes; no reply
  kTalkStop = 14,   // client, empty
  kFrame = 20,      // device, no reply: FramePrefix + one JPEG picture
  kAlarm = 21,      // device, no reply: u32 alarm type + motion-area records
};
// A reply's type is its request's type with this bit set; its payload begins with a u32 status,
// 0 or a VXSDK result code.
constexpr uint16_t kReplyBit = 0x8000;

// Login results a device gives.
constexpr uint32_t kStatusRefused = 0x30006;

#pragma pack(push, 1)
struct MessageHeader {
  char magic[4];
  uint16_t type;
  uint16_t reserved;  // 0
  uint32_t sequence;  // chosen by the client; a reply carries its request's; pushes carry 0
  uint32_t length;    // payload bytes after the header
};

struct HelloReply {
  uint32_t status;
  uint8_t challenge[16];  // fresh for every connection
  char model[32];
};

// proof = HMAC-SHA256 under the password of the challenge followed by the 32 user bytes.
struct LoginRequest {
  char user[32];  // NUL-padded
  uint8_t proof[32];
};

struct PlayModeRecord {
  uint32_t channel;
  uint32_t stream;
  uint32_t transport;
  uint32_t content;
};

struct FramePrefix {
  uint32_t number;
  uint32_t timeMs;
};
#pragma pack(pop)

static_assert(sizeof(MessageHeader) == 16, "header layout");
static_assert(sizeof(HelloReply) == 52, "hello layout");
static_assert(sizeof(LoginRequest) == 64, "login layout");
static_assert(sizeof(PlayModeRecord) == 16, "play mode layout");
static_assert(sizeof(FramePrefix) == 8, "frame layout");

inline std::string MakeMessage(uint16_t type, uint32_t sequence, const void* payload, size_t length) {
  MessageHeader header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.type = type;
  header.sequence = sequence;
  header.length = static_cast<uint32_t>(length);
  std::string message(reinterpret_cast<const char*>(&header), sizeof header);
  if (length) message.append(static_cast<const char*>(payload), length);
  return message;
}

inline std::string MakeMessage(uint16_t type, uint32_t sequence, const std::string& payload = std::string()) {
  return MakeMessage(type, sequence, payload.data(), payload.size());
}

// A reply: status first, then the reply's own bytes.
inline std::string MakeReply(uint16_t requestType, uint32_t sequence, uint32_t status,
                             const std::string& rest = std::string()) {
  std::string payload(reinterpret_cast<const char*>(&status), sizeof status);
  payload += rest;
  return MakeMessage(static_cast<uint16_t>(requestType | kReplyBit), sequence, payload);
}

// u32 values one after the other.
inline std::string U32s(std::initializer_list<uint32_t> values) {
  std::string bytes;
  for (uint32_t value : values) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  return bytes;
}

inline uint32_t ReadU32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Takes one whole message off the front of buffer. 1 taken; 0 more bytes are needed; -1 the
// stream is broken (wrong magic or a payload beyond kLargestPayload).
inline int TakeMessage(std::string& buffer, MessageHeader* header, std::string* payload) {
  if (buffer.size() < sizeof(MessageHeader)) return 0;
  std::memcpy(header, buffer.data(), sizeof *header);
  if (std::memcmp(header->magic, kMagic, sizeof kMagic) != 0 || header->length > kLargestPayload) return -1;
  const size_t whole = sizeof(MessageHeader) + header->length;
  if (buffer.size() < whole) return 0;
  payload->assign(buffer, sizeof(MessageHeader), header->length);
  buffer.erase(0, whole);
  return 1;
}

}  // namespace vxwire
