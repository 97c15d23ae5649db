#pragma once
// Free functions the client's windows share. They keep no state.
#include <windows.h>

// The first top-level window (in the desktop's child order) whose title, up to 255
// characters, contains text; null when none does.
HWND FindWindowByTitle(const char* text);

// Adds the program at programPath to the firewall's authorised applications under name (the
// file's own name when empty) unless it is there and enabled. Every failure ends it quietly:
// the program goes on without the exception. Always 0.
int AddFirewallException(const char* programPath, const char* name);
