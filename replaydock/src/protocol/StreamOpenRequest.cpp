/*
 * Turns the argument and payload of a play or download request into a StreamOpenRequest, by name
 * or by record query. The result counts only after PB_OK, since the download flag is set before
 * the checks.
 */
#include "StreamOpenRequest.h"

#include <cstring>

#include "PathConfinement.h"

namespace replaydock {

uint32_t CheckStreamOpen(const PlaybackPacketHeader& header, const std::string& payload,
                         StreamOpenRequest* out) {
  out->download = header.command == PB_CMD_DOWNLOAD;
  if (header.argument == PB_OPEN_BY_NAME) {
    if (!IsAcceptableRequestPath(payload.data(), payload.size())) return PB_ERR_BAD_ARG;
    out->byTime = false;
    out->path = payload;
    return PB_OK;
  }
  if (header.argument == PB_OPEN_BY_TIME && payload.size() == sizeof(RecordQuery)) {
    out->byTime = true;
    std::memcpy(&out->query, payload.data(), sizeof(RecordQuery));
    return PB_OK;
  }
  return PB_ERR_BAD_ARG;
}

}  // namespace replaydock
