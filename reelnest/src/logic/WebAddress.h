#pragma once
#include <string>

// The device's web page for a listed NVR: "http://a.b.c.d:port/" when the address is a dotted
// IPv4 address and the port a number of 1 to 65535 in digits; otherwise empty, and nothing is
// opened. Both come from search answers, so nothing else may reach the shell.
std::string WebPageUrl(const std::string& address, const std::string& port);

// A port typed or received as text: digits only, 1 to 65535.
bool ParsePort(const std::string& text, unsigned short* port);
