#pragma once
#include <string>

namespace wvnet {

// Standard Base64 (RFC 4648 alphabet) with '=' padding, as HTTP Basic authorization wants it.
std::string Base64Encode(const std::string& text);

}  // namespace wvnet
