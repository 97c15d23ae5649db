/*
 * Turns a control header and its payload into a typed request, in two steps. The length is judged
 * first, so a caller knows how many bytes to read or that the session ends; decoding then expects
 * exactly that payload. A request matching no case keeps the default kind, kIgnored.
 */
#include "ControlRequest.h"

#include <cstring>

namespace replaydock {

namespace {
constexpr uint32_t kPercentLimit = 100;
}

int64_t ControlPayloadLength(const PlaybackPacketHeader& header) {
  // A length of 1399 passes and 1400 does not.
  if (header.length >= PB_CONTROL_PAYLOAD_LIMIT) return -1;
  return header.length;
}

ControlRequest DecodeControlRequest(const PlaybackPacketHeader& header,
                                    const std::string& payload) {
  using Kind = ControlRequest::Kind;
  ControlRequest request;
  request.header = header;
  switch (header.command) {
    case PB_CMD_DEVICE_LIST:
      request.kind = Kind::kDeviceList;
      break;
    case PB_CMD_RECORD_QUERY:
      // The exact size match keeps the copy within the payload.
      if (payload.size() == sizeof(RecordQuery)) {
        request.kind = Kind::kRecordQuery;
        std::memcpy(&request.query, payload.data(), sizeof(RecordQuery));
      } else {
        request.kind = Kind::kBadRecordQuery;
      }
      break;
    case PB_CMD_SEEK:
    case PB_CMD_GET_POS:
      if (header.argument2 < PB_STREAM_IDS && header.argument < kPercentLimit) {
        request.kind = header.command == PB_CMD_SEEK ? Kind::kSeek : Kind::kPosition;
        request.streamId = header.argument2;
        request.percent = header.argument;
      }
      break;
    default:
      break;
  }
  return request;
}

}  // namespace replaydock
