#pragma once
#include <string>

namespace wvtext {

// The folder of the running program's own file as UTF-8, ending in "\" (empty when unknown).
std::string ProgramFolder();

}  // namespace wvtext
