#pragma once
#include <cstdint>
#include <string>

#include "PlaybackProtocol.h"

namespace replaydock {

// A request on a logged-in control connection.
struct ControlRequest {
  enum class Kind {
    kDeviceList,
    kRecordQuery,     // `query` holds the RecordQuery
    kBadRecordQuery,  // a record query whose payload is not a RecordQuery: PB_ERR_BAD_ARG
    kSeek,            // stream id and percent below
    kPosition,        // stream id below
    kIgnored          // another command, or a seek or position out of range: dropped
  };
  Kind kind = Kind::kIgnored;
  PlaybackPacketHeader header{};
  RecordQuery query{};
  uint32_t streamId = 0;
  uint32_t percent = 0;
};

// How many payload bytes follow a control header; -1 when the length ends the session.
int64_t ControlPayloadLength(const PlaybackPacketHeader& header);

// The request of a header and the payload that followed it.
ControlRequest DecodeControlRequest(const PlaybackPacketHeader& header,
                                    const std::string& payload);

}  // namespace replaydock
