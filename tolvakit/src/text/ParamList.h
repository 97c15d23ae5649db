#pragma once
// The key and value texts of one "cmd=" message: one "key=value" pair per line, in order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolvakit {

class CParamList {
 public:
  // 0, or -1 for a null or empty text. Only lines that end in "\r\n" and hold a "=" count; the
  // key is what comes before the first "=".
  int Parse(const char* text);
  // The value of the first pair whose key matches regardless of case, else the default.
  std::string GetText(const char* key, const char* defaultText) const;
  // The value read as a decimal number (text that is none gives 0), else the default.
  int32_t GetInt(const char* key, int32_t defaultValue) const;
  int32_t GetCount() const { return static_cast<int32_t>(pairs_.size()); }
  // 0, or -1 outside 0 to GetCount() - 1.
  int GetAt(int32_t index, std::string* key, std::string* value) const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace tolvakit
