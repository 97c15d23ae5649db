#pragma once
#include <cstddef>
#include <cstdint>

namespace ferrylink {

// How many body bytes an HTTP answer that starts in these bytes declares beyond the ones it
// already holds: its Content-Length minus the body bytes after the blank line. 0 when the
// headers do not end here, name no length, or the body is already complete.
size_t BodyBytesBeyond(const uint8_t* data, size_t count);

}  // namespace ferrylink
