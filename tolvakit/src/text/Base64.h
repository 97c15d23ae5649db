#pragma once
#include <string>

namespace tolvakit {

// RFC 4648 Base64. Blanks and line breaks are skipped; "=" or the end of the text ends the data;
// any other character outside the alphabet gives an empty result. A last group of three
// characters gives two bytes, of two one.
std::string DecodeBase64(const char* text);

}  // namespace tolvakit
