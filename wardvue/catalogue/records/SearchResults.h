#pragma once
// What a LAN search hands the device table: the texts of one answer, copied out of the module's
// block while the callback runs, and the found-device row made of them on the dialog's thread.
// Answers are outside input: every text is bounded, names are cleaned before they are shown.
#include <functional>
#include <set>
#include <string>

#include "mfc/core/CString.h"
#include "records/FoundDevices.h"

namespace catalogue {

struct SearchResult {
  char letter = 0;
  CString name;     // the answer's own name (of H and N devices: their device ID)
  CString address;
  CString port;
};

// Longest text taken from an answer's field.
constexpr size_t kMaxAnswerText = 63;

// Copies the texts of one answer: for B, C, L, M and Q the name, address and port words of the
// search block; for H and N those of the search record the H module passes on. False when the
// letter is none of these or the block carries nothing to read.
bool CopySearchResult(char letter, const void* block, SearchResult& out);

// text without control characters, cut to at most maxBytes (never inside a character).
CString BoundedText(const char* text, size_t maxBytes);

// A device name made of an answer's name: characters a name may not hold dropped, cut to 12
// bytes, no blank or dot at either end, then "-2", "-3"... until it is no reserved name and
// taken() (which compares regardless of case) no longer holds. Empty when nothing is left.
CString CleanFoundName(const char* text, const std::function<bool(const CString&)>& taken);

// The found-device row of a result as row number rowNumber (1 for the first), or false when the
// result is dropped: an address that is neither dotted numbers nor a host name, B, C, L and M
// results for an address listed since the search (knownAddresses, which takes the new one), H
// and N results without an address. A port outside 1-65535 shows empty.
bool MakeFoundRow(const SearchResult& result, int rowNumber, std::set<std::string>& knownAddresses,
                  const std::function<bool(const CString&)>& nameTaken, FoundRow& row);

}  // namespace catalogue
