#pragma once
#include <cstddef>

namespace ferrylink {

// Whether text occurs within the first count bytes of data. Received bytes carry no
// terminator, so the search is bounded by the count alone; a NUL byte is just a byte.
bool ContainsText(const void* data, size_t count, const char* text);

}  // namespace ferrylink
