/*
 * Looks a name up in a ':'-terminated list by comparing whole entries.
 */
#include "devices/schedules/ScheduleMatch.h"

#include <cstring>

bool ListHasEntry(const char* list, const char* name) {
  if (!list || !name || !*name) return false;
  const size_t length = std::strlen(name);
  for (const char* entry = list; *entry;) {
    const char* end = std::strchr(entry, ':');
    if (!end) return false;  // text after the last ':' is no entry
    // In "a:ab:" the name "ab" fails the first entry on length and matches the second.
    if (static_cast<size_t>(end - entry) == length && std::memcmp(entry, name, length) == 0)
      return true;
    entry = end + 1;
  }
  return false;
}
