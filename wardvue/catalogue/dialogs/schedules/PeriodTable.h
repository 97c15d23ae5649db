#pragma once
// A schedule page's period list and the periods it shows: row n of the list always shows
// period n. The page owns it; the period editors add and change rows through it.
#include <vector>

#include "devices/schedules/CSchTime.h"
#include "mfc/controls/CListCtrl.h"

namespace catalogue {

class PeriodTable {
 public:
  enum : int { kMaxPeriods = 100 };

  explicit PeriodTable(CListCtrl& list) : list_(list) {}

  int Count() const { return static_cast<int>(periods_.size()); }
  bool IsFull() const { return Count() >= kMaxPeriods; }
  const std::vector<CSchTime>& Periods() const { return periods_; }
  const CSchTime& At(int row) const { return periods_[row]; }
  // The selected row, or -1.
  int SelectedRow() const;

  // Adds a row of texts (column 0 first) showing period; false when the table is full.
  bool Append(const std::vector<CString>& texts, const CSchTime& period);
  // Sets the texts of the row from column first on, and its period.
  void Change(int row, int first, const std::vector<CString>& texts, const CSchTime& period);
  void SetText(int row, int column, const CString& text);
  CString Text(int row, int column) const;
  void Remove(int row);
  void Clear();

 private:
  CListCtrl& list_;
  std::vector<CSchTime> periods_;
};

// The texts of alarm and record rows.
CString WeekdayName(int weekday);
// Each trigger or action name followed by ';'.
CString TriggerNames(int triggers);
CString ActionNames(int actions);
// "%02d:%02d" (seconds false) or "%02d:%02d:%02d" of the start or end of a period.
CString StartText(const CSchTime& period, bool seconds);
CString EndText(const CSchTime& period, bool seconds);

}  // namespace catalogue
