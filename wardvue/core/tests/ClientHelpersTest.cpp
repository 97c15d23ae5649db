// The client's shared text helpers: splitting, row ranges, dotted addresses, and enabling a
// dialog's controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "helpers/ClientHelpers.h"

namespace {

// Runs the text helpers over tables of inputs and expected results, and the control helper on real
// windows. The Joined overloads flatten a result into one string, so a single comparison covers
// order, count and empty pieces. Row ranges make a round trip: the numbers parsed from a text are
// formatted again, which shows the normalized form.
std::string Joined(const CStringArray& parts) {
  std::string text;
  for (int i = 0; i < parts.GetSize(); ++i) text += std::string("[") + parts[i].Str() + "]";
  return text;
}

std::string Joined(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += std::to_string(n) + " ";
  return text;
}

// An empty piece in the middle is kept, but a separator at the end adds none: "a,b," gives two
// pieces and "," gives one empty piece.
TEST(SplitString, PiecesBetweenSeparators) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"a,,b", "[a][][b]"}, {"a,b,", "[a][b]"}, {"a,b", "[a][b]"}, {"abc", "[abc]"}, {",", "[]"},
  };
  for (const Case& c : cases) {
    CStringArray parts;
    // Shows that a split replaces what the array held, whereas the empty text further down leaves
    // it untouched.
    parts.Add("old");
    SplitString(c.text, &parts, ',');
    EXPECT_EQ(Joined(parts), c.want) << c.text;
  }
  CStringArray kept;
  kept.Add("old");
  SplitString("", &kept, ',');
  EXPECT_EQ(Joined(kept), "[old]");
}

// Parsing keeps the order of first mention and drops repeats, the skipped row and rows outside 1
// to maximum: "5-" with 6 skipped and maximum 8 gives 5 7 8. Formatting sorts and merges
// neighbours, so 3 1 2 4 becomes "1-4,". A lone number gets no trailing comma.
TEST(RowRanges, ParseAndFormat) {
  struct Case {
    const char* text;
    int skipped;
    int maximum;
    const char* numbers;
    const char* formatted;
  } cases[] = {
      {"5-", 6, 8, "5 7 8 ", "5,7-8,"},
      {"0-3", -1, 10, "1 2 3 ", "1-3,"},
      {"0", -1, 10, "", ""},
      {"3,1-4", -1, 10, "3 1 2 4 ", "1-4,"},
      {"12", -1, 10, "", ""},
      {"-3", -1, 10, "1 2 3 ", "1-3,"},
      {"-20", -1, 4, "1 2 3 4 ", "1-4,"},
      {"1,3,5", -1, 10, "1 3 5 ", "1,3,5,"},
      {"1,2,3,5", -1, 10, "1 2 3 5 ", "1-3,5,"},
      {"2", -1, 10, "2 ", "2"},
      {"-,x,a-b, 4", -1, 10, "4 ", "4"},
      {"8-12", -1, 10, "8 9 10 ", "8-10,"},
      {"", -1, 10, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<int> numbers;
    ParseRowRanges(c.text, c.skipped, c.maximum, numbers);
    EXPECT_EQ(Joined(numbers), c.numbers) << c.text;
    CString text = "old";
    FormatRowRanges(numbers, &text);
    EXPECT_EQ(text.Str(), c.formatted) << c.text;
  }
  std::vector<int> pair = {2, 1};
  CString text;
  FormatRowRanges(pair, &text);
  EXPECT_EQ(text.Str(), "1-2,");
}

// Leading zeros are read as decimal, so 010 becomes 10 and not octal 8. One trailing dot is
// accepted and removed; a rejected address keeps its text.
TEST(NormalizeDottedIp, RewritesFourNumbersOnly) {
  struct Case {
    const char* address;
    int result;
    const char* after;
  } cases[] = {
      {"192.168.001.010", 1, "192.168.1.10"},
      {"10.0.0", 0, "10.0.0"},
      {"a.b.c.d", 0, "a.b.c.d"},
      {"cam.example.org", 0, "cam.example.org"},
      {"1.2.3.-1", 0, "1.2.3.-1"},
      {"010.2.3.4.", 1, "10.2.3.4"},
  };
  for (const Case& c : cases) {
    CString address = c.address;
    EXPECT_EQ(NormalizeDottedIp(&address), c.result) << c.address;
    EXPECT_EQ(address.Str(), c.after) << c.address;
  }
}

// A read-only edit stays enabled, so its text can still be selected and copied; the button is
// really disabled.
TEST(EnableDlgItem, EditTurnsReadOnlyOthersDisabled) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND edit = CreateWindowExW(0, L"EDIT", L"text", WS_CHILD, 0, 0, 50, 20, parent,
                              reinterpret_cast<HMENU>(10), nullptr, nullptr);
  HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 30, 50, 20, parent,
                                reinterpret_cast<HMENU>(11), nullptr, nullptr);
  EnableDlgItem(parent, 10, FALSE);
  EnableDlgItem(parent, 11, FALSE);
  EnableDlgItem(parent, 12, FALSE);  // missing: ignored
  EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(IsWindowEnabled(edit));
  EXPECT_FALSE(IsWindowEnabled(button));
  EnableDlgItem(parent, 10, TRUE);
  EnableDlgItem(parent, 11, TRUE);
  EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(IsWindowEnabled(button));
  DestroyWindow(parent);
}

}  // namespace
