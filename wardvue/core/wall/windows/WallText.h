#pragma once
// A language key's text for the wall's windows and boxes; empty (never null) when the table
// has none.
#include "app/AppGlobals.h"

inline const char* WallText(const char* key) {
  const char* text = g_language.GetText(key);
  return text ? text : "";
}
