#pragma once
// The login dialog's recent user names ("u1".."u3" of the profile section "user").
#include <string>
#include <vector>

// The names to write to "u1", "u2", ... after a login as name, given the combo box's entries in
// order. "admin" (in any letter case) is never kept; values beyond the result keep what they
// held. A name is taken once, compared exactly.
std::vector<std::string> RecentUserNames(const std::string& name, const std::vector<std::string>& entries);
