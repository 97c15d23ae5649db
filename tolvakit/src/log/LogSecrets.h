#pragma once
// Texts that must never appear in a log line, whatever the line quotes (a camera's password
// while it runs). Their owners register them and remove them again; the log sink replaces every
// occurrence by a fixed run of asterisks before a line leaves the process.
#include <cstddef>

namespace tolvakit {

// An empty or null text is never registered. The same text may be registered by several
// owners; each removal takes back one registration.
void AddLogSecret(const char* secret);
void RemoveLogSecret(const char* secret);

// Masks every registered secret in the NUL-terminated text of `length` characters in place,
// growing it to at most `limit` characters; `cut` says the text was already cut short, so a
// secret's beginning at its very end is masked too. Returns the new length.
size_t MaskLogSecrets(char* text, size_t length, size_t limit, bool cut);

}  // namespace tolvakit
