#pragma once
// Series letters and their translated names, and the viewing accounts' user levels.
#include "mfc/core/CString.h"

class CLanguage;

constexpr int kSeriesCount = 7;
// 'A' stands for all series.
extern const char g_seriesLetters[kSeriesCount + 1];  // "ABHQCNL"
extern CString g_seriesNames[kSeriesCount];
// "admin", "user", "guest": the position is the level of a viewing account of that name.
extern const char* const g_userLevels[3];

// Each name := the translation of "#Dev_" and its letter (empty when the table has none).
void LoadSeriesNames(const CLanguage& language);
// The name of the letter's series; empty for a letter not in the table.
void SeriesLetterToName(char letter, CString& name);
// The letter of the first series whose name equals name exactly; 0 when none.
char SeriesNameToLetter(const char* name);
