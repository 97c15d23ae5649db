/*
 * Keeps the translated series names in an array parallel to g_seriesLetters, so that one index
 * turns a letter into its name and back. LoadSeriesNames has to run first, as the names are empty
 * until then.
 */
#include "language/SeriesNames.h"

#include <cstdio>
#include <cstring>

#include "language/CLanguage.h"

const char g_seriesLetters[kSeriesCount + 1] = "ABHQCNL";
CString g_seriesNames[kSeriesCount];
const char* const g_userLevels[3] = {"admin", "user", "guest"};

void LoadSeriesNames(const CLanguage& language) {
  for (int i = 0; i < kSeriesCount; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "#Dev_%c", g_seriesLetters[i]);
    g_seriesNames[i] = language.GetText(key);
  }
}

void SeriesLetterToName(char letter, CString& name) {
  // strchr also finds the terminating zero, at index 7, one past the last name, so letter 0 is
  // ruled out first.
  const char* found = letter ? std::strchr(g_seriesLetters, letter) : nullptr;
  name = found ? g_seriesNames[found - g_seriesLetters] : CString();
}

char SeriesNameToLetter(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < kSeriesCount; ++i) {
    if (g_seriesNames[i] == name) return g_seriesLetters[i];
  }
  return 0;
}
