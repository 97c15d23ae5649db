#pragma once
// The road of search answers from module threads to a device table window. The modules keep a
// search registration's user value after the dialog that made it has closed, so the value is a
// token, never the dialog: a locked table maps live tokens to their windows. An answer for a
// token that is no longer in the table is dropped.
#include <windows.h>

#include <cstdint>

#include "records/SearchResults.h"

namespace catalogue {

class SearchHandOver {
 public:
  // A new token for window; message is posted to it with a SearchResult* (owned by the window)
  // as lParam.
  static void* Register(HWND window, UINT message);
  // Removes the token; no answer is posted for it after this returns.
  static void Unregister(void* token);
  // Posts a copy of result to the token's window; false, nothing kept, when the token is not
  // live or the post failed.
  static bool Post(void* token, const SearchResult& result);
};

}  // namespace catalogue
