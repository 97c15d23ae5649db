/*
 * Checks the string class at its edges: slices with starts and counts out of range, searching and
 * replacing, long formatted output and comparisons. Each test builds its own strings and shares no
 * state with the others.
 */
#include "mfc/core/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CString, SlicesClampToTheText) {
  const CString text("abcdef");
  // A negative start counts as 0 and keeps the full count, so Mid(-2, 3) is "abc"; a negative
  // count gives an empty string.
  struct {
    CString got;
    const char* want;
  } cases[] = {
      {text.Mid(2), "cdef"},      {text.Mid(2, 3), "cde"},   {text.Mid(4, 10), "ef"},
      {text.Mid(-2, 3), "abc"},   {text.Mid(9), ""},         {text.Mid(1, -1), ""},
      {text.Left(2), "ab"},       {text.Left(99), "abcdef"}, {text.Left(-1), ""},
      {text.Right(2), "ef"},      {text.Right(99), "abcdef"}, {text.Right(0), ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.got, c.want);
}

TEST(CString, FindAndReplace) {
  CString text("m_type=1,type=2,");
  EXPECT_EQ(text.Find("type="), 2);
  EXPECT_EQ(text.Find("type=", 3), 9);
  EXPECT_EQ(text.Find("type=", 99), -1);
  EXPECT_EQ(text.Find(','), 8);
  EXPECT_EQ(text.ReverseFind(','), 15);

  CString overlapping("aaaa");
  // Matches do not overlap: the ones at 0 and 2 are replaced, not the one at 1.
  EXPECT_EQ(overlapping.Replace("aa", "b"), 2);
  EXPECT_STREQ(overlapping, "bb");
  CString grows("x,x,");
  EXPECT_EQ(grows.Replace("x", "xx"), 2) << "replacement text is never searched again";
  EXPECT_STREQ(grows, "xx,xx,");
  EXPECT_EQ(grows.Replace("", "y"), 0);
}

TEST(CString, FormatHandlesLongOutputAndComparesByteWise) {
  CString text;
  const std::string long_text(5000, 'q');
  text.Format("%s;%d", long_text.c_str(), 42);
  // 5000 letters, the semicolon and two digits.
  EXPECT_EQ(text.GetLength(), 5003);
  EXPECT_STREQ(text.Right(3), ";42");

  EXPECT_TRUE(CString("abc") == "abc");
  EXPECT_TRUE("abd" != CString("abc"));
  EXPECT_TRUE(CString("ab") < CString("abc"));
  // 'A' (65) sorts before 'a' (97).
  EXPECT_LT(CString("ABC").Compare("abc"), 0);
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_STREQ(CString("MiXeD").MakeLower(), "mixed");
  EXPECT_EQ(CString("abc", 2), "ab");
}

}  // namespace
