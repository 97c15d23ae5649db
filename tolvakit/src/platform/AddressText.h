#pragma once

namespace tolvakit {

// 1 when the text starts with four dot-separated decimal numbers, each 0 to 255 (what follows
// the fourth number is not looked at); 0 otherwise and for null.
int IsDottedIPv4(const char* text);

// 1 for six hexadecimal pairs joined by ":" or "-" (17 characters) or twelve hexadecimal digits
// in a row; 0 otherwise.
int IsMacText(const char* text);

}  // namespace tolvakit
