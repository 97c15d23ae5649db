/*
 * Implements the string's editing, searching and comparing on one std::string. Null text is
 * generally taken as empty, and positions are ints with -1 for no match. Left and Right both go
 * through Mid, which clamps its range, while the comparison operators build on Compare or on the
 * underlying strings.
 */
#include "mfc/core/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The length itself is allowed, as the position just past the last character.
int ClampIndex(int index, int length) { return std::max(0, std::min(index, length)); }

}  // namespace

CString::CString(const char* text, int length) {
  // Stops at a terminator or after length bytes, whichever comes first, so the text needs no
  // terminator within that length.
  if (text && length > 0) text_.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char c, int repeat) : text_(static_cast<size_t>(std::max(repeat, 0)), c) {}

char CString::GetAt(int index) const {
  // Any index outside the text gives the null character instead of failing.
  return index >= 0 && index < GetLength() ? text_[static_cast<size_t>(index)] : '\0';
}

CString& CString::operator=(const char* text) {
  text_ = text ? text : "";
  return *this;
}

CString& CString::operator+=(const CString& text) {
  text_ += text.text_;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) text_ += text;
  return *this;
}

CString& CString::operator+=(char c) {
  text_ += c;
  return *this;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  // Measuring uses up an argument list, so it works on a copy and leaves args for the real
  // formatting.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) {
    text_.clear();
  } else {
    // One extra byte for the terminator vsnprintf writes; the resize below drops it. Building in a
    // separate string lets the arguments point into this string's own text.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&result[0], result.size(), format, args);
    result.resize(static_cast<size_t>(length));
    text_.swap(result);
  }
  va_end(args);
}

int CString::Find(const char* text, int start) const {
  // A start equal to the length is valid and finds only empty text.
  if (!text || start < 0 || start > GetLength()) return -1;
  const size_t at = text_.find(text, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char c, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  const size_t at = text_.find(c, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
  const size_t at = text_.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  const int begin = ClampIndex(first, GetLength());
  // The count is capped at the length before the addition, so a huge count cannot overflow. For
  // "hello", Mid(3, 10) gives begin 3 and end 3 + 5, clamped to 5: "lo".
  const int end = ClampIndex(count < 0 ? begin : begin + std::min(count, GetLength()), GetLength());
  return CString(text_.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

CString CString::Left(int count) const { return Mid(0, std::max(count, 0)); }

CString CString::Right(int count) const {
  // Clamped first so that the start below is never negative; Right(9) of "hello" is the whole
  // string.
  const int n = ClampIndex(count, GetLength());
  return Mid(GetLength() - n, n);
}

int CString::Replace(const char* oldText, const char* newText) {
  // Empty search text would match everywhere without moving the scan forward.
  if (!oldText || !*oldText) return 0;
  // Copies, so either argument may point into this string.
  const std::string from(oldText), to(newText ? newText : "");
  int replaced = 0;
  std::string result;
  size_t at = 0;
  // The scan runs over the old text, so inserted text is never searched again. Replacing "aa" by
  // "b" in "aaa" hits at 0, goes on from 2 and finds no more; the rest is appended, giving "ba"
  // and a count of 1.
  for (size_t hit; (hit = text_.find(from, at)) != std::string::npos; at = hit + from.size()) {
    result.append(text_, at, hit - at);
    result += to;
    ++replaced;
  }
  if (replaced == 0) return 0;
  result.append(text_, at, std::string::npos);
  text_.swap(result);
  return replaced;
}

int CString::Replace(char oldChar, char newChar) {
  int replaced = 0;
  for (char& c : text_) {
    if (c == oldChar) {
      c = newChar;
      ++replaced;
    }
  }
  return replaced;
}

CString& CString::MakeLower() {
  // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
  // accept.
  for (char& c : text_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeUpper() {
  for (char& c : text_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < text_.size() && std::isspace(static_cast<unsigned char>(text_[n]))) ++n;
  text_.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!text_.empty() && std::isspace(static_cast<unsigned char>(text_.back()))) text_.pop_back();
  return *this;
}

// Stops at the first null byte, unlike the comparison of two CStrings below, which covers their
// full lengths.
int CString::Compare(const char* text) const { return std::strcmp(text_.c_str(), text ? text : ""); }

int CString::CompareNoCase(const char* text) const {
  return _stricmp(text_.c_str(), text ? text : "");
}

// Each sum is built in a copy of the left side, so the operands stay unchanged.
CString operator+(const CString& left, const CString& right) { return CString(left) += right; }
CString operator+(const CString& left, const char* right) { return CString(left) += right; }
CString operator+(const char* left, const CString& right) { return CString(left) += right; }
CString operator+(const CString& left, char right) { return CString(left) += right; }

bool operator==(const CString& left, const CString& right) { return left.Str() == right.Str(); }
bool operator==(const CString& left, const char* right) { return left.Compare(right) == 0; }
bool operator==(const char* left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return !(left == right); }
bool operator!=(const CString& left, const char* right) { return !(left == right); }
bool operator!=(const char* left, const CString& right) { return !(left == right); }
bool operator<(const CString& left, const CString& right) { return left.Str() < right.Str(); }
bool operator>(const CString& left, const CString& right) { return right < left; }
