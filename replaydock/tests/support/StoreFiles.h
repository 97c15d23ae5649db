#pragma once
#include <string>
#include <vector>

namespace replaydock_test {

// The record store the server tests use: drive M: of the test prefix, linked to an empty folder
// of the build tree by the tests' set-up step.
extern const char kStoreRoot[];  // "M:\MediaRecord"

// Removes everything below the store root.
void ClearStore();
// Writes a file below the store root (a path relative to it), making its folders.
bool WriteStoreFile(const std::string& relative, const std::string& bytes);
// The full path of a file below the store root.
std::string StorePath(const std::string& relative);

// The flags of a host whose login check accepts the account Session logs in with.
std::vector<std::string> AccountFlags(std::vector<std::string> more = {});

}  // namespace replaydock_test
