/*
 * Looks for a text in raw bytes with a bounded search; an empty text, or one longer than the data,
 * is never found.
 */
#include "ByteSearch.h"

#include <algorithm>
#include <cstring>

namespace ferrylink {

bool ContainsText(const void* data, size_t count, const char* text) {
  const char* begin = static_cast<const char*>(data);
  const char* end = begin + count;
  const size_t length = std::strlen(text);
  if (length == 0 || length > count) return false;
  return std::search(begin, end, text, text + length) != end;
}

}  // namespace ferrylink
