#pragma once
// Free functions the client's windows share. They keep no state.
#include <windows.h>

#include <vector>

#include "mfc/core/CString.h"
#include "mfc/core/CStringArray.h"

class CLanguage;
class CMenu;

// The first top-level window (in the desktop's child order) whose title, up to 255
// characters, contains text; null when none does.
HWND FindWindowByTitle(const char* text);

// Adds the program at programPath to the firewall's authorised applications under name (the
// file's own name when empty) unless it is there and enabled. Every failure ends it quietly:
// the program goes on without the exception. Always 0.
int AddFirewallException(const char* programPath, const char* name);

// Splits text at separator into parts: every piece before a separator (one is assumed at the
// end) is one part, empty pieces included. An empty text leaves parts as they were.
void SplitString(CString text, CStringArray* parts, char separator);

// Enables or disables a dialog's control; an edit control turns read-only instead, so its text
// stays readable. A missing control is ignored.
void EnableDlgItem(HWND dialog, int controlId, BOOL enable);

// Appends the row numbers of a list such as "1,3,5-12" (also "5-" to the maximum and "-4" from
// 1) to numbers: each number from 1 to maximum once, never skipped. Pieces that cannot be read
// add nothing.
void ParseRowRanges(const char* text, int skipped, int maximum, std::vector<int>& numbers);

// Sorts numbers and writes them as runs: "1-3,5," ("%d" alone for a single number; empty for
// none).
void FormatRowRanges(std::vector<int>& numbers, CString* text);

// Rewrites a dotted address without leading zeros ("192.168.001.010" -> "192.168.1.10"). 1 when
// rewritten; 0, address unchanged, for fewer than four parts or a part that is no number.
int NormalizeDottedIp(CString* address);

// A menu item's label as the operator reads it: a label that is a language key (it begins with
// the language's key character) becomes the key's text, in which the two characters \t become a
// tab; any other label, and a key the language does not know, stays as it is.
CString MenuLabelText(const CString& label, const CLanguage& language);

// Puts MenuLabelText in place of each item label of the popup. Only the texts change: commands,
// submenus and states (the default item among them) stay.
void TranslateMenuLabels(CMenu* popup, const CLanguage& language);
