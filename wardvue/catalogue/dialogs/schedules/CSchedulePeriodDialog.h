#pragma once
// The editor of alarm periods: weekdays, start and end, triggers and actions. In add mode one
// period per checked weekday joins the page's table; in modify mode the selected row changes
// (its weekday stays).
#include "mfc/MfcWindows.h"
#include "dialogs/schedules/PeriodTable.h"

namespace catalogue {

class CSchedulePeriodDialog : public CDialog {
 public:
  enum : int { kAdd = 1, kModify = 2 };
  CSchedulePeriodDialog(int mode, PeriodTable& table, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnInvert();

  // The first refusal of the entries, or null.
  const char* Refusal(const SYSTEMTIME& start, const SYSTEMTIME& end, int days, int triggers,
                      int actions) const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  int m_mode;
  PeriodTable& m_table;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
