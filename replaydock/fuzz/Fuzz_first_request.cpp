// The first read of a connection: preamble, header and payload, then the login or stream open.
#include <cstring>

#include "FirstRequest.h"
#include "FuzzCheck.h"
#include "LoginPayload.h"
#include "StreamOpenRequest.h"

using namespace replaydock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The protocol takes preamble, header and payload from one read of at most 4096 bytes, so longer
  // input is cut to what that read could deliver.
  if (size > PB_FIRST_READ_MAX) size = PB_FIRST_READ_MAX;
  const FirstRequest request = ParseFirstRequest(data, size);
  using Verdict = FirstRequest::Verdict;
  if (request.verdict == Verdict::kLogin) {
    FUZZ_CHECK(request.payload.size() == sizeof(PlaybackLoginPayload));
    const LoginCredentials credentials(request.payload);
    // A 32-character text fills its wire field without a NUL, so this length holds only if the
    // copy adds its own terminator.
    FUZZ_CHECK(std::strlen(credentials.User()) <= 32);
    FUZZ_CHECK(std::strlen(credentials.Password()) <= 32);
  }
  if (request.verdict == Verdict::kStream) {
    FUZZ_CHECK(request.payload.size() <= PB_FIRST_PAYLOAD_MAX);
    StreamOpenRequest open;
    // An open by time carries a RecordQuery instead of a path.
    if (CheckStreamOpen(request.header, request.payload, &open) == PB_OK && !open.byTime) {
      FUZZ_CHECK(!open.path.empty() && open.path.size() <= PB_PATH_MAX);
      FUZZ_CHECK(open.path.find('\0') == std::string::npos);
    }
  }
  return 0;
}
