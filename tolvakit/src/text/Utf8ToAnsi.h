#pragma once

namespace tolvakit {

// UTF-8 to the system's ANSI code page. The destination is zero-filled first; the text is
// copied only when it fits with its NUL in fewer than size - 2 bytes. Nonzero when converted.
int Utf8ToAnsi(const char* source, char* destination, int size);

}  // namespace tolvakit
