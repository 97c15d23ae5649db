#pragma once
// The editor of record periods: a start and an end time of day.
#include "mfc/MfcWindows.h"
#include "dialogs/schedules/PeriodTable.h"

namespace catalogue {

class CTimeSlotDialog : public CDialog {
 public:
  enum : int { kAdd = 1, kModify = 2 };
  CTimeSlotDialog(int mode, PeriodTable& table, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_mode;
  PeriodTable& m_table;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
