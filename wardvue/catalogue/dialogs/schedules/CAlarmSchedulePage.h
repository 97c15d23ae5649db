#pragma once
// The alarm schedule page: "all time" with its triggers and actions, or weekday periods each
// with its own (at most one period per weekday).
#include "dialogs/schedules/CSchedulePage.h"

namespace catalogue {

class CAlarmSchedulePage : public CSchedulePage {
 public:
  CAlarmSchedulePage();

  // The device's series letter from the general page: 'Q' has no motion trigger, 'M' no
  // external input.
  void SetSeries(char series);
  bool Validate() override;
  ScheduleSetting Collect() const override;

 protected:
  BOOL OnInitDialog() override;
  void SetUpColumns() override;
  void ShowStartingPeriods() override;
  void OpenEditor(int mode) override;
  const char* DeleteRowQuestion() const override { return "#0220"; }
  CPoint ToolBarPosition() const override;

  void ApplyEnablingRule();
  void OnArmChoice() { ApplyEnablingRule(); }
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  char m_series = 0;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
