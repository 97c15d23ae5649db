#pragma once
// The record schedule page: the time-of-day periods of schedule recording.
#include "dialogs/schedules/CSchedulePage.h"

namespace catalogue {

class CRecordSchedulePage : public CSchedulePage {
 public:
  CRecordSchedulePage();
  bool Validate() override;

 protected:
  void SetUpColumns() override;
  void ShowStartingPeriods() override;
  void OpenEditor(int mode) override;
  const char* DeleteRowQuestion() const override { return "#0226"; }
  void AfterRowsChanged() override;
  CPoint ToolBarPosition() const override { return CPoint(270, 26); }
};

}  // namespace catalogue
