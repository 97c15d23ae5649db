/*
 * Accepts a login text of at most 63 characters without CR or LF.
 */
#include "CameraLogin.h"

#include <cstring>

namespace cseries {

bool IsUsableCredential(const char* text) {
  if (!text) return false;
  const size_t length = strnlen(text, 64);
  return length < 64 && !std::strpbrk(text, "\r\n");
}

}  // namespace cseries
