/*
 * Works out how much of an HTTP response body is still to come after the bytes at hand. The
 * declared Content-Length is compared with what follows the blank line. Zero means either a
 * complete body or an unknown length, and callers cannot tell these apart.
 */
#include "ResponseLength.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace ferrylink {

namespace {

constexpr char kHeaderEnd[] = "\r\n\r\n";
constexpr char kLengthName[] = "content-length:";
// Lengths beyond this are not believed: a tunnel answer is a page or a settings reply.
constexpr size_t kLargestBody = size_t(1) << 30;

bool SameIgnoringCase(const char* text, const char* lowerName, size_t length) {
  // Only the text is folded, so lowerName must already be lower case; the cast keeps bytes above
  // 127 valid for tolower.
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerName[i]) return false;
  }
  return true;
}

// The value of the Content-Length header among the header lines, or npos.
size_t DeclaredLength(const char* headers, size_t length) {
  const size_t nameLength = std::strlen(kLengthName);
  for (size_t at = 0; at + nameLength <= length; ++at) {
    // Matching only at a line start keeps a header such as X-Content-Length from being taken for
    // this one.
    const bool lineStart = at == 0 || headers[at - 1] == '\n';
    if (!lineStart || !SameIgnoringCase(headers + at, kLengthName, nameLength)) continue;
    size_t pos = at + nameLength;
    while (pos < length && (headers[pos] == ' ' || headers[pos] == '\t')) ++pos;
    size_t value = 0;
    bool digits = false;
    for (; pos < length && std::isdigit(static_cast<unsigned char>(headers[pos])); ++pos) {
      value = value * 10 + size_t(headers[pos] - '0');
      if (value > kLargestBody) return std::string::npos;
      digits = true;
    }
    return digits ? value : std::string::npos;
  }
  return std::string::npos;
}

}  // namespace

size_t BodyBytesBeyond(const uint8_t* data, size_t count) {
  const char* text = reinterpret_cast<const char*>(data);
  const char* end = text + count;
  const char* headerEnd = std::search(text, end, kHeaderEnd, kHeaderEnd + 4);
  if (headerEnd == end) return 0;
  const size_t declared = DeclaredLength(text, size_t(headerEnd - text));
  if (declared == std::string::npos) return 0;
  // With 100 header bytes including the blank line, 995 bytes in all and a declared 5000, 895 are
  // present and 4105 remain.
  const size_t present = size_t(end - (headerEnd + 4));
  return declared > present ? declared - present : 0;
}

}  // namespace ferrylink
