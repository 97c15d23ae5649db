// A control connection's byte stream: headers, payloads and the requests they make.
#include <cstring>
#include <string>

#include "ControlRequest.h"
#include "FuzzCheck.h"

using namespace replaydock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  // The offset grows only after a check that the bytes are there, so size - at cannot wrap below
  // zero. A leftover shorter than the 20-byte header ends the loop.
  while (size - at >= sizeof(PlaybackPacketHeader)) {
    PlaybackPacketHeader header;
    std::memcpy(&header, data + at, sizeof(header));
    at += sizeof(header);
    const int64_t length = ControlPayloadLength(header);
    if (length < 0) break;  // the session ends
    FUZZ_CHECK(length < PB_CONTROL_PAYLOAD_LIMIT);
    // A payload cut short by the end of the input is not decoded.
    if (size - at < size_t(length)) break;
    const std::string payload(reinterpret_cast<const char*>(data + at), size_t(length));
    at += size_t(length);
    const ControlRequest request = DecodeControlRequest(header, payload);
    using Kind = ControlRequest::Kind;
    if (request.kind == Kind::kSeek || request.kind == Kind::kPosition) {
      FUZZ_CHECK(request.streamId < PB_STREAM_IDS);
      // Holds for a position request too, because the decoder checks the percent for both
      // commands.
      FUZZ_CHECK(request.percent < 100);
    }
    if (request.kind == Kind::kRecordQuery) FUZZ_CHECK(payload.size() == sizeof(RecordQuery));
  }
  return 0;
}
