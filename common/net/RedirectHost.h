#pragma once
#include <cstddef>

namespace wvnet {

// How the host of a redirect's "http://" URL is taken.
enum class RedirectForm {
  // The support library's resolver: the URL must carry a ':' after the scheme.
  kPortRequired,
  // The device modules' resolver: without a ':' the host runs to the end of the value.
  kPortOptional,
};

// Longest redirect host accepted (the callers' out buffers hold 48 bytes).
constexpr size_t kMaxRedirectHost = 47;

// Finds "Location:" in an HTTP reply and copies the host of its "http://" URL into out. The host
// ends at ':' or '/' (or, for kPortOptional, at the end of the line); it must be a dotted IPv4
// address or a host name of letters, digits, '.' and '-', at most kMaxRedirectHost characters.
// False, with out untouched, for anything else.
bool ParseRedirectHost(const char* reply, RedirectForm form, char* out, size_t outSize);

}  // namespace wvnet
