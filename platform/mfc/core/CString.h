#pragma once
// An 8-bit (ANSI) string with the members the suite's code uses, over std::string.
#include <windows.h>

#include <cstddef>
#include <string>

#include "mfc/WvMfcApi.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text ? text : "") {}  // NOLINT: converts like the original
  CString(const char* text, int length);
  CString(char c, int repeat = 1);
  CString(const std::string& text) : text_(text) {}  // NOLINT

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const;
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return text_.c_str(); }  // NOLINT
  const std::string& Str() const { return text_; }

  CString& operator=(const char* text);
  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(char c);

  // The string-table entry id (looked up along the resource chain), as UTF-8; FALSE and empty
  // when there is none. Part of the window layer (WvMfc.dll), which owns the resources.
  WVMFC_API BOOL LoadString(UINT id);

  // printf-style formatting; replaces the contents.
  void Format(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

  // Position of the first match at or after start, or -1.
  int Find(const char* text, int start = 0) const;
  int Find(char c, int start = 0) const;
  int ReverseFind(char c) const;

  // Out-of-range arguments are clamped to the string, as callers expect.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  // Replaces every non-overlapping occurrence, left to right; returns how many were replaced.
  int Replace(const char* oldText, const char* newText);
  int Replace(char oldChar, char newChar);

  CString& MakeLower();
  CString& MakeUpper();
  CString& TrimLeft();
  CString& TrimRight();

  // Byte-wise comparison: below 0, 0 or above 0.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

 private:
  std::string text_;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);
CString operator+(const CString& left, char right);

bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, const char* right);
bool operator==(const char* left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, const char* right);
bool operator!=(const char* left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator>(const CString& left, const CString& right);
