#pragma once
// What the alarm and record schedule pages share: the owner's periods of one kind in a list
// with a tool bar (add, modify, delete with a drop-down of delete selected and delete all),
// starting from the owner's stored periods, and saving by replacing them.
#include "mfc/MfcWindows.h"
#include "records/ScheduleRecords.h"
#include "records/ScheduleSetting.h"
#include "dialogs/schedules/PeriodTable.h"

namespace catalogue {

class CSchedulePage : public CDialog {
 public:
  enum : int { kSaved = 1, kUnchanged = -1, kNoName = -3, kRefused = 0 };

  CSchedulePage(UINT templateId, const char* titleKey, ScheduleKind kind);

  // Creates the page as a child of parent over area, starting from the owner's stored periods
  // (none for an empty name).
  BOOL CreatePage(CWnd* parent, const CRect& area, const char* ownerName);
  const CString& Title() const { return m_title; }

  // Checks the current setting; shows the first refusal and answers false.
  virtual bool Validate() = 0;
  // 1 saved, -1 nothing changed (nothing written), -3 empty name, 0 refused or not stored
  // (a message was shown, nothing in memory changed).
  int Save(const char* ownerName);
  // The setting as the page holds it now.
  virtual ScheduleSetting Collect() const;
  const ScheduleSetting& Starting() const { return m_start; }
  PeriodTable& Table() { return m_table; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  virtual void SetUpColumns() = 0;
  virtual void ShowStartingPeriods() = 0;
  virtual void OpenEditor(int mode) = 0;
  virtual const char* DeleteRowQuestion() const = 0;
  virtual void AfterRowsChanged() {}
  // Where the period tool bar (kToolBarWidth by kToolBarHeight pixels) stands on the page.
  enum : int { kToolBarWidth = 160, kToolBarHeight = 30 };
  virtual CPoint ToolBarPosition() const = 0;

  void EnableToolBarAndList(bool enable);
  void UpdateAddButton();

  void OnAddPeriod();
  void OnModifyPeriod();
  void OnDeletePeriod();
  void OnDeleteAllPeriods();
  void OnDeleteDropDown(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

  CListCtrl m_list;
  CToolBar m_toolBar;
  PeriodTable m_table{m_list};
  ScheduleSetting m_start;
  CString m_title;
  const char* m_titleKey;
  ScheduleKind m_kind;
  CString m_ownerName;
  bool m_toolBarEnabled = true;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
