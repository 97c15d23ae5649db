/*
 * Converts between a typed list of rows and a vector of numbers. ParseRowRanges splits at the
 * commas and AddPiece reads each piece as a number or a run, clipped to the allowed range;
 * AddNumber then drops the skipped row and repeats. FormatRowRanges goes the other way and sorts
 * the caller's own vector.
 */
#include <algorithm>
#include <cstdio>

#include "helpers/ClientHelpers.h"

namespace {

// Reads a number as "%d" does; false when the text starts with no number.
bool ReadNumber(const char* text, int& number) { return std::sscanf(text, "%d", &number) == 1; }

// Numbers the vector held before the parse count as repeats too.
void AddNumber(int number, int skipped, std::vector<int>& numbers) {
  if (number == skipped) return;
  if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) return;
  numbers.push_back(number);
}

// A run from 0 starts at 1, and one whose first number is above its last adds nothing.
void AddRun(int first, int last, int skipped, std::vector<int>& numbers) {
  for (int n = std::max(first, 1); n <= last; ++n) AddNumber(n, skipped, numbers);
}

// With a maximum of 10, "5-" adds 5 to 10, "-4" adds 1 to 4, "8-20" adds 8 to 10 and "12" adds
// nothing.
void AddPiece(const CString& piece, int skipped, int maximum, std::vector<int>& numbers) {
  const int dash = piece.Find('-');
  int first = 0;
  int last = 0;
  if (dash < 0) {
    if (ReadNumber(piece, first) && first > 0 && first <= maximum)
      AddNumber(first, skipped, numbers);
  } else if (piece.GetLength() == 1) {
    return;  // "-" alone
  } else if (dash == piece.GetLength() - 1) {
    if (ReadNumber(piece, first) && first >= 0) AddRun(first, maximum, skipped, numbers);
  } else if (dash == 0) {
    if (ReadNumber(piece.Mid(1), last) && last > 0) AddRun(1, std::min(last, maximum), skipped, numbers);
  } else if (ReadNumber(piece.Left(dash), first) && ReadNumber(piece.Mid(dash + 1), last) &&
             first >= 0 && last >= 0) {
    AddRun(first, std::min(last, maximum), skipped, numbers);
  }
}

}  // namespace

void ParseRowRanges(const char* text, int skipped, int maximum, std::vector<int>& numbers) {
  CStringArray pieces;
  SplitString(text, &pieces, ',');
  for (int i = 0; i < pieces.GetSize(); ++i) {
    if (!pieces[i].IsEmpty()) AddPiece(pieces[i], skipped, maximum, numbers);
  }
}

void FormatRowRanges(std::vector<int>& numbers, CString* text) {
  if (!text) return;
  text->Empty();
  if (numbers.empty()) return;
  std::sort(numbers.begin(), numbers.end());
  if (numbers.size() == 1) {
    text->Format("%d", numbers[0]);
    return;
  }
  for (size_t i = 0; i < numbers.size();) {
    // j stops at the last number of the run that begins at i: for 1, 2, 3, 5 that is i = 0, j = 2,
    // then i = j = 3.
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    CString run;
    if (j > i)
      run.Format("%d-%d,", numbers[i], numbers[j]);
    else
      run.Format("%d,", numbers[i]);
    *text += run;
    i = j + 1;
  }
}
