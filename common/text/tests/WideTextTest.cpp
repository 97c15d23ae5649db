/*
 * Checks the conversions both ways through the terminated, counted and string overloads, and the
 * empty results for null or empty input.
 */
#include "text/WideText.h"

#include <gtest/gtest.h>

using wvtext::Utf8FromWide;
using wvtext::WideFromUtf8;

TEST(WideText, Utf8AndUtf16TurnIntoEachOtherWithoutTheTerminator) {
  // Holds sequences of two, three and four bytes; the last one needs a surrogate pair in UTF-16.
  const char* text = "Z\xC3\xBCrich \xE5\xAE\x8B\xE4\xBD\x93 \xF0\x9F\x93\xB7";  // Zürich 宋体 📷
  const std::wstring expected = L"Z\u00FCrich \u5B8B\u4F53 \U0001F4F7";
  EXPECT_EQ(WideFromUtf8(text), expected);
  EXPECT_EQ(WideFromUtf8(std::string(text)), expected);
  EXPECT_EQ(WideFromUtf8(text, 1), L"Z");
  EXPECT_EQ(Utf8FromWide(expected), text);
  EXPECT_EQ(Utf8FromWide(expected.c_str()), text);
  EXPECT_EQ(Utf8FromWide(expected.c_str(), 1), "Z");
}

TEST(WideText, NothingGivesAnEmptyText) {
  EXPECT_EQ(WideFromUtf8(static_cast<const char*>(nullptr)), L"");
  EXPECT_EQ(WideFromUtf8(""), L"");
  EXPECT_EQ(WideFromUtf8(std::string()), L"");
  // A null pointer gives an empty text even with a length beside it, so nothing is read.
  EXPECT_EQ(WideFromUtf8(nullptr, 4), L"");
  EXPECT_EQ(Utf8FromWide(static_cast<const wchar_t*>(nullptr)), "");
  EXPECT_EQ(Utf8FromWide(L""), "");
  EXPECT_EQ(Utf8FromWide(nullptr, 4), "");
}
