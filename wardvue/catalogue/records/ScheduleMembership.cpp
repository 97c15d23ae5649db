#include "records/ScheduleMembership.h"

#include "devices/schedules/ScheduleMatch.h"

namespace catalogue {

bool AddScheduleEntry(CString& list, const char* name) {
  if (ListHasEntry(list, name)) return true;
  CString longer = list + name + ":";
  if (longer.GetLength() > kMaxScheduleListChars) return false;
  list = longer;
  return true;
}

void RemoveScheduleEntry(CString& list, const char* name) {
  CString kept;
  int start = 0;
  for (int end = list.Find(':'); end >= 0; end = list.Find(':', start)) {
    const CString entry = list.Mid(start, end - start);
    if (entry != name) kept += entry + ":";
    start = end + 1;
  }
  kept += list.Mid(start);  // text after the last ':' is no entry; it stays as it was
  list = kept;
}

}  // namespace catalogue
