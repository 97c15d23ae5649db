/*
 * Leaves the conversion to the shared text helper.
 */
#include "WidePath.h"

#include <windows.h>

#include "text/WideText.h"

namespace tolvakit {

std::wstring WidePath(const char* utf8) { return wvtext::WideFromUtf8(utf8); }

}  // namespace tolvakit
