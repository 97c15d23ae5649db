#include "account/RecentUserNames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxNames = 3;

bool IsAdmin(const std::string& name) { return _stricmp(name.c_str(), "admin") == 0; }

}  // namespace

std::vector<std::string> RecentUserNames(const std::string& name, const std::vector<std::string>& entries) {
  std::vector<std::string> names;
  if (!IsAdmin(name)) names.push_back(name);
  // Each earlier entry taken shortens the walk by one, so the logged-in name pushes the rest
  // down one place without re-ordering the ones left.
  long remaining = static_cast<long>(entries.size()) - static_cast<long>(names.size());
  for (size_t j = 0; j < kMaxNames && static_cast<long>(j) < remaining; ++j) {
    const std::string& entry = entries[j];
    if (IsAdmin(entry) || std::find(names.begin(), names.end(), entry) != names.end()) continue;
    names.push_back(entry);
    --remaining;
  }
  return names;
}
