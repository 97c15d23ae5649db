/*
 * Cuts single values out of reply text by plain substring search and prepares text for queries.
 * The two key-based extractors find the first occurrence of the key and share one helper that
 * bounds the value; they differ in how they treat a missing semicolon. A missing key, an empty
 * argument and an empty value all come back as an empty string, so callers cannot tell them apart.
 */
#include "CgiText.h"

#include <algorithm>


namespace camshared {

namespace {

std::string WithoutSingleQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
  return text;
}

// The value that follows key at keyAt: from one past the key's end to the next ';' after the
// key (or the end of the text when toEndWithoutSemicolon).
std::string ValueAfterKey(const std::string& text, size_t keyAt, size_t keyLength, bool toEndWithoutSemicolon) {
  // In var alias='cam1'; the key alias sits at 4, so begin is 4 + 5 + 1 = 10, the semicolon is at
  // 16, and the six characters between lose their quotes.
  const size_t begin = keyAt + keyLength + 1;
  const size_t semicolon = text.find(';', keyAt);
  if (semicolon == std::string::npos && !toEndWithoutSemicolon) return std::string();
  const size_t end = semicolon == std::string::npos ? text.size() : semicolon;
  // A semicolon directly after the key, or a key that ends the text, puts begin past end; end -
  // begin would wrap around without this check.
  if (begin >= end) return std::string();
  return WithoutSingleQuotes(text.substr(begin, end - begin));
}

}  // namespace

std::string ExtractCgiValue(const std::string& text, const std::string& key, bool dropDoubleQuotes) {
  if (text.empty() || key.empty()) return std::string();
  const size_t at = text.find(key);
  if (at == std::string::npos || at == 0) return std::string();
  std::string value = ValueAfterKey(text, at, key.size(), false);
  if (dropDoubleQuotes) value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
  return value;
}

std::string ExtractUpperCgiValue(const std::string& upperText, const std::string& key) {
  const std::string upperKey = UpperCase(key);
  if (upperText.empty() || upperKey.empty()) return std::string();
  const size_t at = upperText.find(upperKey);
  if (at == std::string::npos || at == 0) return std::string();
  return ValueAfterKey(upperText, at, upperKey.size(), true);
}

std::string ExtractBetween(const std::string& text, const std::string& start, const std::string& end) {
  if (text.empty() || start.empty() || end.empty()) return std::string();
  const size_t at = text.find(start);
  if (at == std::string::npos) return std::string();
  const size_t begin = at + start.size();
  // Searching from begin lets both markers be the same text.
  const size_t stop = text.find(end, begin);
  return WithoutSingleQuotes(text.substr(begin, stop == std::string::npos ? std::string::npos : stop - begin));
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // A negative char would index outside kHex after the shift; as unsigned, byte 0xE9 gives 14
    // and 9, hence %E9.
    const unsigned char u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                       u == '_' || u == '.' || u == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace camshared
