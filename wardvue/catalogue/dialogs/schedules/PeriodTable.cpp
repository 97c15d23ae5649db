/*
 * Keeps a list control and a vector of periods in step and turns period fields into the texts of
 * their rows. Append, Change, Remove and Clear touch both sides, so a row index serves for either;
 * SetText alters the list alone. The list is only referenced and must have its window before rows
 * are added.
 */
#include "dialogs/schedules/PeriodTable.h"

#include "devices/schedules/ScheduleTexts.h"

namespace catalogue {

int PeriodTable::SelectedRow() const {
  if (!list_.GetSafeHwnd()) return -1;
  return list_.GetNextItem(-1, LVNI_SELECTED);
}

bool PeriodTable::Append(const std::vector<CString>& texts, const CSchTime& period) {
  if (IsFull()) return false;
  // The list row comes first and the period is stored only once the row exists, so a refused
  // insertion leaves both sides at the same length.
  const int row = list_.InsertItem(Count(), texts.empty() ? "" : static_cast<const char*>(texts[0]));
  if (row < 0) return false;
  for (size_t column = 1; column < texts.size(); ++column)
    list_.SetItemText(row, static_cast<int>(column), texts[column]);
  periods_.push_back(period);
  return true;
}

void PeriodTable::Change(int row, int first, const std::vector<CString>& texts, const CSchTime& period) {
  if (row < 0 || row >= Count()) return;
  for (size_t i = 0; i < texts.size(); ++i) list_.SetItemText(row, first + static_cast<int>(i), texts[i]);
  periods_[row] = period;
}

void PeriodTable::SetText(int row, int column, const CString& text) { list_.SetItemText(row, column, text); }

CString PeriodTable::Text(int row, int column) const { return list_.GetItemText(row, column); }

void PeriodTable::Remove(int row) {
  if (row < 0 || row >= Count()) return;
  list_.DeleteItem(row);
  // Later rows move up by one on both sides, so an index taken before the call may now name
  // another period. Their texts stay as they were, row numbers included.
  periods_.erase(periods_.begin() + row);
}

void PeriodTable::Clear() {
  list_.DeleteAllItems();
  periods_.clear();
}

CString WeekdayName(int weekday) {
  return weekday >= 1 && weekday <= 7 ? g_weekdayNames[weekday] : CString();
}

CString TriggerNames(int triggers) {
  CString names;
  for (int bit = 0; bit < 2; ++bit)
    if (triggers & (1 << bit)) names += g_triggerNames[bit + 1] + ";";
  return names;
}

// Bit n selects name n + 1, as entry 0 of the name table is not used here: actions 5 (bits 0 and
// 2) gives names 1 and 3, each with its ';'. Higher bits are ignored.
CString ActionNames(int actions) {
  CString names;
  for (int bit = 0; bit < 3; ++bit)
    if (actions & (1 << bit)) names += g_actionNames[bit + 1] + ";";
  return names;
}

namespace {

CString TimeText(int hour, int minute, int second, bool seconds) {
  CString text;
  if (seconds)
    text.Format("%02d:%02d:%02d", hour, minute, second);
  else
    text.Format("%02d:%02d", hour, minute);
  return text;
}

}  // namespace

CString StartText(const CSchTime& period, bool seconds) {
  // Bytes 0 to 2 are the start's hour, minute and second, bytes 3 to 5 the end's: 9, 5, 0 reads
  // "09:05:00", or "09:05" without seconds.
  const std::uint8_t* b = period.Bytes();
  return TimeText(b[0], b[1], b[2], seconds);
}

CString EndText(const CSchTime& period, bool seconds) {
  const std::uint8_t* b = period.Bytes();
  return TimeText(b[3], b[4], b[5], seconds);
}

}  // namespace catalogue
