#pragma once
// The catalogue's texts and message boxes. Texts are language keys ("#" and four digits)
// translated through the client's language table; a key the table lacks shows as itself.
#include <windows.h>

#include "mfc/core/CString.h"

namespace catalogue {

// Refusals the catalogue adds to the language table.
constexpr const char* kBadDeviceName = "#0390";
constexpr const char* kTextNotStorable = "#0391";
constexpr const char* kNotStored = "#0392";
constexpr const char* kNoFreeSchedule = "#0393";
constexpr const char* kBadScheduleName = "#0394";
constexpr const char* kScheduleListFull = "#0395";
// Days of one alarm period that the full period list left out ("%d").
constexpr const char* kDaysNotAdded = "#0428";
// A LAN search answered by more devices than the device table lists ("%d").
constexpr const char* kSearchRowsCapped = "#0429";
// Refusals of the device groups.
constexpr const char* kBadGroupName = "#0420";
constexpr const char* kGroupListFull = "#0421";
constexpr const char* kBadGroupMinutes = "#0422";

// The translation of key, each "\n" of it turned into a line break.
CString Text(const char* key);
// The translation used as a format with one text or one number ("%s" or "%d").
CString FormatText(const char* key, const char* argument);
CString FormatText(const char* key, int argument);
// The translation used as a format with two numbers ("%d" and "%d").
CString FormatText(const char* key, int first, int second);

// A refusal: caption "#0157" with the information icon.
void ShowRefusal(HWND owner, const CString& text);
// A question: caption "#0182", Yes and No. True for Yes.
bool AskYesNo(HWND owner, const CString& text);

// True for Enter or Escape pressed inside page: a page swallows them, so they never close the
// dialog around it.
bool IsPageDialogKey(HWND page, const MSG* msg);

// Translates the window's own text and those of its direct children that are language keys.
void TranslateTexts(HWND window);

}  // namespace catalogue
