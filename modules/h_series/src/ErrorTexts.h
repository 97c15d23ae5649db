#pragma once
#include <string>

namespace hseries {

// The text of a VXSDK result code, as UTF-8 (the suite's texts are UTF-8); empty for a code
// without one.
std::string ErrorText(unsigned code);

}  // namespace hseries
