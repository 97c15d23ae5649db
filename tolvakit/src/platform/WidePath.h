#pragma once
// Paths travel as UTF-8 inside the SDK and become UTF-16 at the file-system call.
#include <string>

namespace tolvakit {

std::wstring WidePath(const char* utf8);

}  // namespace tolvakit
