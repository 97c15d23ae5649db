#pragma once
#include <cstdint>
#include <string>

#include "PlaybackProtocol.h"

namespace replaydock {

// What a play or download request asks for, once its open mode and payload passed the checks.
struct StreamOpenRequest {
  bool download = false;
  bool byTime = false;
  std::string path;   // by name: as the client sent it (passed IsAcceptableRequestPath)
  RecordQuery query{};  // by time
};

// PB_OK, or PB_ERR_BAD_ARG for an open mode other than by name (1 to 127 bytes of a path that
// passes the path checks) or by time (exactly a RecordQuery).
uint32_t CheckStreamOpen(const PlaybackPacketHeader& header, const std::string& payload,
                         StreamOpenRequest* out);

}  // namespace replaydock
