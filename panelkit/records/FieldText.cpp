/*
 * Searches and checks the comma-ended fields of a record value, and builds and parses numbered
 * record keys. FieldValue relies on FindField for the position; KeyNumber reads back what
 * NumberedKey builds for numbers from 1 to 999999999.
 */
#include "panelkit/records/FieldText.h"

namespace panelkit {

namespace {

bool AtFieldStart(std::string_view text, size_t at) {
  while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
  return at == 0 || text[at - 1] == ',';
}

}  // namespace

size_t FindField(std::string_view text, std::string_view field, size_t from) {
  if (field.empty()) return std::string_view::npos;
  for (size_t at = text.find(field, from); at != std::string_view::npos;
       at = text.find(field, at + 1)) {
    const size_t after = at + field.size();
    // Both tests keep a search for "port" from stopping inside "myport=1," or at "ports=1,"; the
    // loop then tries the next occurrence.
    if (after < text.size() && text[after] == '=' && AtFieldStart(text, at)) return at;
  }
  return std::string_view::npos;
}

bool FieldValue(std::string_view text, std::string_view field, std::string* value) {
  const size_t at = FindField(text, field);
  if (at == std::string_view::npos) return false;
  const size_t begin = at + field.size() + 1;
  const size_t end = text.find(',', begin);
  // The last field needs its ',' too: "port=80" alone gives false.
  if (end == std::string_view::npos) return false;
  if (value) value->assign(text.substr(begin, end - begin));
  return true;
}

bool IsFieldText(const char* text) {
  if (!text) return false;
  for (const char* p = text; *p; ++p) {
    // Unsigned, so bytes from 0x80 up pass; as signed values they would fall below 0x20.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F || c == ',' || c == '=' || c == ';') return false;
  }
  return true;
}

std::string NumberedKey(const char* name, int n) {
  std::string key = name ? name : "";
  if (n > 0) key += ';' + std::to_string(n);
  return key;
}

int KeyNumber(std::string_view key, std::string_view name) {
  if (key.size() <= name.size() + 1 || key.compare(0, name.size(), name) != 0 ||
      key[name.size()] != ';') {
    return 0;
  }
  const std::string_view digits = key.substr(name.size() + 1);
  // Nine digits at most keep n within an int, so the sum below cannot overflow.
  if (digits.size() > 9) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace panelkit
