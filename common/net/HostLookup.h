#pragma once
#include <cstddef>

namespace wvnet {

// Looks a host name up in the system's host database and writes the dotted text of its first
// IPv4 address into out. False, with out untouched, when the lookup finds no IPv4 address.
bool LookUpIPv4(const char* name, char* out, size_t outSize);

}  // namespace wvnet
