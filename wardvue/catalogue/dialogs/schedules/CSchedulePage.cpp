/*
 * Carries a period page from creation to saving: it loads the owner's periods into m_start, lets
 * the derived page show them in m_table, runs the tool bar commands on that table and saves when
 * the collected setting differs from m_start. Derived pages supply the columns, the editor and the
 * wording through virtual hooks, which are called once the controls exist. The command handlers
 * test m_toolBarEnabled themselves, so the state of the buttons is not the sole guard.
 */
#include "dialogs/schedules/CSchedulePage.h"

#include "CatalogueText.h"
#include "app/AppGlobals.h"
#include "helpers/ClientHelpers.h"
#include "language/CLanguage.h"
#include "res/CatalogueResource.h"

namespace catalogue {

BEGIN_MESSAGE_MAP(CSchedulePage, CDialog)
  ON_COMMAND(ID_PERIOD_ADD, &CSchedulePage::OnAddPeriod)
  ON_COMMAND(ID_PERIOD_MODIFY, &CSchedulePage::OnModifyPeriod)
  ON_COMMAND(ID_PERIOD_DELETE, &CSchedulePage::OnDeletePeriod)
  ON_COMMAND(ID_PERIOD_DELETE_SELECTED, &CSchedulePage::OnDeletePeriod)
  ON_COMMAND(ID_PERIOD_DELETE_ALL, &CSchedulePage::OnDeleteAllPeriods)
  ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &CSchedulePage::OnDeleteDropDown)
  ON_NOTIFY(NM_DBLCLK, IDC_PERIOD_LIST, &CSchedulePage::OnListDoubleClick)
  ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, &CSchedulePage::OnToolTipText)
END_MESSAGE_MAP()

CSchedulePage::CSchedulePage(UINT templateId, const char* titleKey, ScheduleKind kind)
    : CDialog(templateId, nullptr), m_titleKey(titleKey), m_kind(kind) {}

BOOL CSchedulePage::CreatePage(CWnd* parent, const CRect& area, const char* ownerName) {
  // Must be set before Create, which runs OnInitDialog before it returns, and that reads the owner
  // name. m_nIDHelp holds the template id given to the CDialog constructor.
  m_ownerName = ownerName ? ownerName : "";
  if (!Create(m_nIDHelp, parent)) return FALSE;
  MoveWindow(area.left, area.top, area.Width(), area.Height());
  return TRUE;
}

BOOL CSchedulePage::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  m_title = Text(m_titleKey);
  m_list.SubclassDlgItem(IDC_PERIOD_LIST, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

  m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_ALIGN_TOP);
  m_toolBar.LoadToolBar(IDR_PERIOD_TOOLBAR);
  m_toolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  m_toolBar.SetButtonStyle(m_toolBar.CommandToIndex(ID_PERIOD_DELETE), TBBS_DROPDOWN);
  const CPoint at = ToolBarPosition();
  m_toolBar.SetWindowPos(nullptr, at.x, at.y, kToolBarWidth, kToolBarHeight, SWP_NOZORDER);

  // Columns come before rows, and m_start is loaded before ShowStartingPeriods reads it. A named
  // owner starts with the schedule enabled, however many periods are found.
  SetUpColumns();
  if (!m_ownerName.IsEmpty()) {
    m_start.enabled = true;
    m_start.periods = ReadOwnerPeriods(m_ownerName, m_kind);
  }
  ShowStartingPeriods();
  CheckDlgButton(IDC_ENABLED, m_start.enabled ? BST_CHECKED : BST_UNCHECKED);
  // Comes after the rows are in, since a full table has to disable the add button.
  UpdateAddButton();
  return TRUE;
}

ScheduleSetting CSchedulePage::Collect() const {
  ScheduleSetting setting;
  setting.enabled = IsDlgButtonChecked(IDC_ENABLED) == BST_CHECKED;
  setting.periods = m_table.Periods();
  return setting;
}

int CSchedulePage::Save(const char* ownerName) {
  if (!ownerName || !*ownerName) return kNoName;
  const ScheduleSetting current = Collect();
  if (!SettingChanged(m_start, current)) return kUnchanged;
  switch (ReplaceOwnerPeriods(ownerName, m_kind, current.enabled, current.periods)) {
    case ScheduleSave::kSaved:
      // The saved setting becomes the new baseline, so a second Save without edits answers
      // kUnchanged. After a refusal m_start stays as it was, and a retry still sees the change.
      m_start = current;
      return kSaved;
    case ScheduleSave::kNoFreeSet:
      ShowRefusal(m_hWnd, Text(kNoFreeSchedule));
      return kRefused;
    case ScheduleSave::kNotStored:
      break;
  }
  ShowRefusal(m_hWnd, Text(kNotStored));
  return kRefused;
}

BOOL CSchedulePage::PreTranslateMessage(MSG* msg) {
  if (IsPageDialogKey(m_hWnd, msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CSchedulePage::EnableToolBarAndList(bool enable) {
  m_toolBarEnabled = enable;
  m_list.EnableWindow(enable);
  m_toolBar.EnableWindow(enable);
  UpdateAddButton();
}

// Adding needs room in the table as well as an enabled bar; modifying and deleting do not.
void CSchedulePage::UpdateAddButton() {
  CToolBarCtrl& tools = m_toolBar.GetToolBarCtrl();
  tools.EnableButton(ID_PERIOD_ADD, m_toolBarEnabled && !m_table.IsFull());
  tools.EnableButton(ID_PERIOD_MODIFY, m_toolBarEnabled);
  tools.EnableButton(ID_PERIOD_DELETE, m_toolBarEnabled);
}

void CSchedulePage::OnAddPeriod() {
  if (!m_toolBarEnabled || m_table.IsFull()) return;
  OpenEditor(1);
  // The editor may have filled the table. OnModifyPeriod needs no such update because changing a
  // row leaves the count alone.
  UpdateAddButton();
}

void CSchedulePage::OnModifyPeriod() {
  if (!m_toolBarEnabled) return;
  if (m_table.SelectedRow() < 0) {
    ShowRefusal(m_hWnd, Text("#0219"));
    return;
  }
  OpenEditor(2);
}

void CSchedulePage::OnDeletePeriod() {
  if (!m_toolBarEnabled) return;
  const int row = m_table.SelectedRow();
  if (row < 0) {
    ShowRefusal(m_hWnd, Text("#0219"));
    return;
  }
  // Rows count from 0 but the question counts from 1, so deleting row 0 asks about 1.
  if (!AskYesNo(m_hWnd, FormatText(DeleteRowQuestion(), row + 1))) return;
  m_table.Remove(row);
  // Lets a derived page repair texts that depend on a row's position, such as the record page's
  // numbers.
  AfterRowsChanged();
  UpdateAddButton();
}

void CSchedulePage::OnDeleteAllPeriods() {
  if (!m_toolBarEnabled || m_table.Count() == 0) return;
  if (!AskYesNo(m_hWnd, Text("#0221"))) return;
  // No rows remain to renumber, so AfterRowsChanged is not called here.
  m_table.Clear();
  UpdateAddButton();
}

void CSchedulePage::OnDeleteDropDown(NMHDR* header, LRESULT* result) {
  *result = TBDDRET_DEFAULT;
  const auto* toolbar = reinterpret_cast<NMTOOLBARA*>(header);
  // The notification names the button whose arrow was pressed, and just the delete button has a
  // menu. Its commands arrive through the message map, where "delete selected" shares the handler
  // of the button itself.
  if (toolbar->iItem != ID_PERIOD_DELETE) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_PERIOD_DELETE_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  TranslateMenuLabels(popup, g_language);
  CRect button;
  m_toolBar.GetItemRect(m_toolBar.CommandToIndex(ID_PERIOD_DELETE), &button);
  // TrackPopupMenu takes screen coordinates, so the button's rectangle is converted first; the
  // menu then opens at its lower left corner.
  m_toolBar.ClientToScreen(&button);
  if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, this);
}

void CSchedulePage::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_toolBarEnabled && m_table.SelectedRow() >= 0) OpenEditor(2);
}

BOOL CSchedulePage::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  static const struct {
    UINT id;
    const char* key;
  } tips[] = {{ID_PERIOD_ADD, "#0296"}, {ID_PERIOD_MODIFY, "#0297"}, {ID_PERIOD_DELETE, "#0298"}};
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
  for (const auto& tip : tips) {
    if (header->idFrom != tip.id) continue;
    // The tool tip receives a pointer and reads it after this handler has returned, so the text
    // must outlive the call. Each request overwrites the one before.
    static CString text;
    text = Text(tip.key);
    info->lpszText = const_cast<char*>(static_cast<const char*>(text));
    *result = 0;
    return TRUE;
  }
  // Leaves ids without a tip here to other handlers.
  return FALSE;
}

}  // namespace catalogue
