/*
 * Splits a message into key and value pairs in one pass and answers lookups by scanning them in
 * order, so the first of several equal keys wins.
 */
#include "ParamList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "DecimalText.h"

namespace tolvakit {

int CParamList::Parse(const char* text) {
  // Cleared before the check, so a null or empty text also drops the earlier pairs.
  pairs_.clear();
  if (!text || !*text) return -1;
  for (const char* line = text;;) {
    const char* end = std::strstr(line, "\r\n");
    if (!end) break;  // a last line without its line break is not a whole line
    // The search is bounded by the line's end, so a line without "=" cannot borrow one from the
    // next. "b=2=3" gives key "b" and value "2=3".
    const char* equals = static_cast<const char*>(std::memchr(line, '=', static_cast<size_t>(end - line)));
    if (equals) pairs_.emplace_back(std::string(line, equals), std::string(equals + 1, end));
    line = end + 2;
  }
  return 0;
}

std::string CParamList::GetText(const char* key, const char* defaultText) const {
  if (key)
    for (const auto& pair : pairs_)
      if (strcasecmp(pair.first.c_str(), key) == 0) return pair.second;
  return defaultText ? defaultText : "";
}

int32_t CParamList::GetInt(const char* key, int32_t defaultValue) const {
  char fallback[16];
  std::snprintf(fallback, sizeof fallback, "%d", static_cast<int>(defaultValue));
  // The default applies only when the key is absent; a key with an empty value gives 0.
  return ReadDecimalPrefix(GetText(key, fallback).c_str(), nullptr);
}

int CParamList::GetAt(int32_t index, std::string* key, std::string* value) const {
  if (index < 0 || index >= GetCount()) return -1;
  if (key) *key = pairs_[static_cast<size_t>(index)].first;
  if (value) *value = pairs_[static_cast<size_t>(index)].second;
  return 0;
}

}  // namespace tolvakit
