#pragma once
#include <cstddef>

namespace bseries {

// The module's name resolution: a dotted address stays as it is; a name is looked up and, when
// its address answers on port 80 with a redirect, replaced by the redirect's host. resolved keeps
// the best answer found (callers do not need the result).
void ResolveDeviceHost(const char* host, char* resolved, size_t resolvedSize);

}  // namespace bseries
