/*
 * Shows the devices as a grid, one row each, and starts, stops, edits and deletes them. The alias
 * links a row to its record in records_, and the record's window pointer links it to a window of
 * the wall. Starts and most stops run on worker threads counted in workers_; they change records
 * under the lock and report by posted messages, so the grid is left to the UI thread. The grid
 * keeps one blank row after the last device. Deleting and closing wait for the workers first.
 * Timers drive the group cycle and the alarm blinking.
 */
#include "devices/list/CDeviceListPane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/ClientMessages.h"
#include "devices/list/ClientFlags.h"
#include "devices/list/DeviceKey.h"
#include "devices/list/DeviceLaunch.h"
#include "devices/schedules/DeviceSchedules.h"
#include "devices/list/DeviceWall.h"
#include "devices/list/RecordDeletes.h"
#include "devices/schedules/ScheduleMatch.h"
#include "app/ClientMessageBox.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "helpers/ClientHelpers.h"
#include "mfc/app/CCmdUI.h"
#include "mfc/controls/CListCtrl.h"
#include "mfc/core/TextEdge.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/gdi/CDC.h"
#include "panelkit/records/CPublicSet.h"
#include "settings/SystemSettings.h"
#include "thread/BoundedWait.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace {

constexpr int kColumns = 4;
constexpr int kAliasColumn = 1;
constexpr int kIndicatorColumn = 3;
constexpr int kStartRows = 64;
constexpr int kScheduleEntries = 50;  // named schedules of one kind
constexpr int kStateReconnect = 6;  // a window beyond this state still counts as playing

IDeviceWall* Wall() { return DeviceWall(); }

CString KeyText(const char* key) {
  const char* text = g_language.GetText(key);
  return text ? CString(text) : CString(key);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceListPane, CNewDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONUP()
  ON_NOTIFY(GVN_CLICK, CDeviceListPane::kGridId, &CDeviceListPane::OnGridClick)
  ON_NOTIFY(GVN_DBLCLK, CDeviceListPane::kGridId, &CDeviceListPane::OnGridDoubleClick)
  ON_NOTIFY(GVN_RCLICK, CDeviceListPane::kGridId, &CDeviceListPane::OnGridRightClick)
  ON_NOTIFY(GVN_BEGINDRAG, CDeviceListPane::kGridId, &CDeviceListPane::OnGridBeginDrag)
  ON_CBN_SELCHANGE(CDeviceListPane::kFilterId, &CDeviceListPane::OnFilterChange)
  ON_COMMAND(CDeviceListPane::kIdStart, &CDeviceListPane::OnStartDevice)
  ON_COMMAND(CDeviceListPane::kIdStartAll, &CDeviceListPane::OnStartAll)
  ON_COMMAND(CDeviceListPane::kIdStopAll, &CDeviceListPane::OnStopAll)
  ON_COMMAND(CDeviceListPane::kIdAdd, &CDeviceListPane::OnAddDevice)
  ON_COMMAND(CDeviceListPane::kIdAddMenu, &CDeviceListPane::OnAddDevice)
  ON_COMMAND(CDeviceListPane::kIdModify, &CDeviceListPane::OnModifyDevice)
  ON_COMMAND(CDeviceListPane::kIdModifyMenu, &CDeviceListPane::OnModifyDevice)
  ON_COMMAND(CDeviceListPane::kIdModifyTool, &CDeviceListPane::OnModifyDevice)
  ON_COMMAND(CDeviceListPane::kIdModifyRecordPage, &CDeviceListPane::OnModifyRecordPage)
  ON_COMMAND(CDeviceListPane::kIdRename, &CDeviceListPane::OnRenameDevice)
  ON_COMMAND(CDeviceListPane::kIdSearch, &CDeviceListPane::OnSearchDevices)
  ON_COMMAND(CDeviceListPane::kIdDelete, &CDeviceListPane::OnDeleteSelected)
  ON_COMMAND(CDeviceListPane::kIdDeleteAll, &CDeviceListPane::OnDeleteAll)
  ON_COMMAND(CDeviceListPane::kIdWebPage, &CDeviceListPane::OnWebPage)
  ON_COMMAND(CDeviceListPane::kIdSettings, &CDeviceListPane::OnSystemSettings)
  ON_COMMAND(CDeviceListPane::kIdRecordPlayer, &CDeviceListPane::OnRecordPlayer)
  ON_COMMAND(CDeviceListPane::kIdAbout, &CDeviceListPane::OnAbout)
  ON_UPDATE_COMMAND_UI(CDeviceListPane::kIdStartSelected, &CDeviceListPane::OnUpdateStartSelected)
  ON_MESSAGE(UM_START_ALL_DEVICES, &CDeviceListPane::OnStartAllMessage)
  ON_MESSAGE(UM_START_PANE_VIDEO, &CDeviceListPane::OnStartPaneVideo)
  ON_MESSAGE(UM_VIDEO_STATE, &CDeviceListPane::OnVideoState)
  ON_MESSAGE(UM_PANE_STOPPED, &CDeviceListPane::OnPaneStopped)
  ON_MESSAGE(UM_DEVICE_VIDEO_ENDED, &CDeviceListPane::OnDeviceVideoEnded)
  ON_MESSAGE(UM_STOP_PANE_VIDEO, &CDeviceListPane::OnStopPaneVideo)
  ON_MESSAGE(UM_MODIFY_PANE_DEVICE, &CDeviceListPane::OnModifyPaneDevice)
  ON_MESSAGE(UM_DELETE_PANE_DEVICE, &CDeviceListPane::OnDeletePaneDevice)
  ON_MESSAGE(UM_DEVICE_ALARM, &CDeviceListPane::OnDeviceAlarm)
  ON_MESSAGE(UM_PANEL_ACTIVATED, &CDeviceListPane::OnPanelActivated)
  ON_MESSAGE(UM_LIST_ROW_IDLE, &CDeviceListPane::OnRowIdle)
END_MESSAGE_MAP()

CDeviceListPane::CDeviceListPane() : CNewDialog(IDD, nullptr), blink_(*this) {}

CDeviceListPane::~CDeviceListPane() {
  if (DeviceListPaneLink() == this) SetDeviceListPaneLink(nullptr);
}

// The grid must exist before LoadDevices writes rows, and SetUpTips comes after it so that the
// grid's window is visited too. The link is published last: whoever gets it finds the list already
// filled.
BOOL CDeviceListPane::OnInitDialog() {
  CNewDialog::OnInitDialog();
  SetUpFilter();
  SetUpGrid();
  SetUpTips();
  LoadDevices();
  SetDeviceListPaneLink(this);
  return TRUE;
}

// The tip of a control is the string resource with the control's own id. A string that begins with
// the language prefix is a key and is looked up; others are shown as they stand. Empty means no
// tip.
CString CDeviceListPane::ControlTipText(UINT id) {
  CString text;
  if (!id || !text.LoadString(id) || text.IsEmpty()) return CString();
  return text[0] == g_language.GetPrefix() ? KeyText(text) : text;
}

void CDeviceListPane::SetUpTips() {
  if (!tips_.Create(this)) return;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const CString text = ControlTipText(static_cast<UINT>(::GetDlgCtrlID(child)));
    if (!text.IsEmpty()) tips_.AddTool(CWnd::FromHandle(child), text);
  }
  tips_.Activate(TRUE);
}

BOOL CDeviceListPane::PreTranslateMessage(MSG* msg) {
  if (tips_.m_hWnd) tips_.RelayEvent(msg);
  // Enter ends here; the dialog's own handling would press the default button or close the pane.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    // Esc ends a drag of a device towards the wall, on both sides.
    if (dragState_ == -1) {
      dragState_ = 0;
      if (Wall()) Wall()->EndDrag();
    }
    return TRUE;
  }
  // The dialog keys would swallow every key typed into the list, so the frame sees the keys
  // first: its accelerators (F2, F4) work while the list has the keyboard.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->PreTranslateMessage(msg)) return TRUE;
  }
  return CNewDialog::PreTranslateMessage(msg);
}

// The entries come from one comma-separated text. Their order has to match kFilters in
// FilterDevices, which gets the index alone.
void CDeviceListPane::SetUpFilter() {
  if (!filter_.SubclassDlgItem(kFilterId, this)) return;
  CStringArray entries;
  SplitString(KeyText("#0316"), &entries, ',');
  for (int i = 0; i < entries.GetSize(); ++i) filter_.AddString(entries[i]);
  filter_.SetCurSel(0);
}

void CDeviceListPane::SetUpGrid() {
  CRect client;
  GetClientRect(&client);
  grid_.Create(client, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  grid_.ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
  if (indicators_.Create(kIndicatorsId, 32, 0, RGB(255, 255, 255))) grid_.SetImageList(&indicators_);
  grid_.SetColumnCount(kColumns);
  grid_.SetFixedRowCount(0);
  grid_.SetFixedColumnCount(0);
  const int widths[kColumns] = {30, 140, 40, 40};
  for (int col = 0; col < kColumns; ++col) grid_.SetColumnWidth(col, widths[col]);
  grid_.SetListMode(TRUE);
  grid_.SetEditable(FALSE);
  grid_.SetBkColor(RGB(255, 255, 255));
  grid_.SetGridLines(GVL_VERT);
  ResetGrid();
}

// Leaves one blank, idle row. The methods that add devices write into the last row and then insert
// a new blank one, so the grid must not be without it.
void CDeviceListPane::ResetGrid() {
  grid_.SetRowCount(1);
  for (int col = 0; col < kColumns; ++col) grid_.SetItemText(0, col, "");
  grid_.SetItemData(0, kAliasColumn, 0);
  grid_.SetItemImage(0, kIndicatorColumn, kImageEmpty);
  grid_.SetRowHeight(0, 19);
}

// Also sets the row idle, so a caller that lists a running device marks it started afterwards, as
// FilterDevices does.
void CDeviceListPane::WriteRow(int row, int number, const char* alias) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  grid_.SetItemText(row, 0, text);
  grid_.SetItemText(row, kAliasColumn, alias);
  grid_.SetItemText(row, 2, "");
  grid_.SetItemText(row, kIndicatorColumn, "");
  grid_.SetItemImage(row, kIndicatorColumn, kImageEmpty);
  SetRowStarted(row, FALSE, FALSE);
}

// Frees the records before reading them anew, so no worker thread may hold one at this point. With
// two devices, rows 0 and 1 are written with numbers 1 and 2, and row 2 stays blank.
void CDeviceListPane::LoadDevices() {
  records_.FreeDevices();
  ResetGrid();
  const std::vector<CString> rows = records_.Load();
  for (size_t n = 0; n < rows.size(); ++n) {
    WriteRow(static_cast<int>(n), static_cast<int>(n) + 1, rows[n]);
    grid_.InsertRow("");
  }
  grid_.Refresh();
}

// Rebuilds the rows from the device file and leaves the records in memory as they are. The filter
// looks like an SQL clause but is only searched as text: entry 1 holds both conditions, so a
// device with either passes; entry 3 lets only sch_record=1 through. An index outside 0 to 3, such
// as -1 for no selection, shows all.
void CDeviceListPane::FilterDevices(int entry) {
  static const char* const kFilters[] = {"", " where sch_alarm=1 or sch_record=1",
                                         " where sch_alarm=1", " where sch_record=1"};
  const CString filter = entry >= 0 && entry < 4 ? kFilters[entry] : "";
  CStringArray values;
  CPublicSet::GetAllValue(&values, DeviceDbPath(), "");
  CPublicSet::UpdateOrder(values);
  ResetGrid();
  int shown = 0;
  for (int i = values.GetSize() - 1; i >= 0; --i) {
    const CString alias = CPublicSet::GetFieldValue("dev_alias", values[i]);
    if (alias.IsEmpty()) continue;
    const bool wantsAlarm = filter.Find("sch_alarm=1") >= 0 && values[i].Find("sch_alarm=1") >= 0;
    const bool wantsRecord = filter.Find("sch_record=1") >= 0 && values[i].Find("sch_record=1") >= 0;
    if (!filter.IsEmpty() && !wantsAlarm && !wantsRecord) continue;
    WriteRow(shown, shown + 1, alias);
    // ResetGrid lost the started marks; the record's window tells which devices run. The last
    // FALSE leaves selectedStarted_ alone.
    if (records_.GetWindow(alias)) SetRowStarted(shown, TRUE, FALSE);
    grid_.InsertRow("");
    ++shown;
  }
  grid_.Refresh();
}

void CDeviceListPane::OnFilterChange() { FilterDevices(filter_.GetCurSel()); }

// Collects the names of groups or schedules into names_ and, if a list is given, shows them there
// with numbers from 1. For groups the two orders differ: names_ takes each new name at the front,
// so finding A, B, C leaves C, B, A in names_ while the list shows A, B, C. Schedules keep the
// same order in both.
void CDeviceListPane::FillNameList(CListCtrl* list, int kind) {
  if (list) list->DeleteAllItems();
  names_.clear();
  std::vector<CString> listed;  // in list order
  if (kind == kListGroups) {
    records_.ForEach([&](const CString&, _stDEVINFO& device) {
      // Only ':'-terminated entries are groups (as the group start matches them); text after
      // the last ':' is not one, and an empty entry ends the field.
      const char* entry = device.groups;
      // "Gate:Yard:Hall" gives Gate and Yard, as Hall lacks its ':'. "Gate::Yard:" gives Gate
      // alone.
      for (const char* end; (end = std::strchr(entry, ':')) != nullptr && end > entry; entry = end + 1) {
        const CString name(entry, static_cast<int>(end - entry));
        if (std::find(names_.begin(), names_.end(), name) != names_.end()) continue;
        names_.insert(names_.begin(), name);
        listed.push_back(name);
      }
    });
  } else if (kind == kListRecordSchedules || kind == kListAlarmSchedules) {
    ScheduleTableLock lock;
    // Deleted schedules leave empty entries: every entry is visited, empty ones skipped.
    for (int i = 0; i < kScheduleEntries; ++i) {
      CString name;
      if (!CPublicSet::GetSchName(name, i, kind == kListAlarmSchedules ? 1 : 0)) continue;
      names_.push_back(name);
      listed.push_back(name);
    }
  }
  if (!list) return;
  for (size_t i = 0; i < listed.size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%i", static_cast<int>(i) + 1);
    const int item = list->InsertItem(static_cast<int>(i), number);
    list->SetItemText(item, 1, listed[i]);
  }
}

// Empty for a row outside the grid as well as for the blank last row, so callers test for no
// device in one way.
CString CDeviceListPane::RowAlias(int row) const {
  if (row < 0 || row >= grid_.GetRowCount()) return CString();
  return grid_.GetItemText(row, kAliasColumn);
}

// Compares without regard to case and returns the first match, or -1, which SetRowStarted and
// IsRowStarted accept as no row.
int CDeviceListPane::FindRowByAlias(const char* alias) const {
  if (!alias) return -1;
  for (int row = 0; row < grid_.GetRowCount(); ++row) {
    const CString text = grid_.GetItemText(row, kAliasColumn);
    if (!text.IsEmpty() && text.CompareNoCase(alias) == 0) return row;
  }
  return -1;
}

BOOL CDeviceListPane::IsDeviceShown(const char* alias) const {
  return records_.GetWindow(alias) != nullptr;
}

// The started mark is kept in the item data of the alias cell, so there is no second list to keep
// in step with the rows.
BOOL CDeviceListPane::IsRowStarted(int row) const {
  return row >= 0 && row < grid_.GetRowCount() && grid_.GetItemData(row, kAliasColumn) != 0;
}

// With remember the state also goes into selectedStarted_, on which OnUpdateStartSelected bases
// the start command. Rows outside the grid are ignored, so a failed FindRowByAlias can be passed
// straight in.
void CDeviceListPane::SetRowStarted(int row, BOOL started, BOOL remember) {
  if (row < 0 || row >= grid_.GetRowCount()) return;
  grid_.SetItemData(row, kAliasColumn, started ? 1 : 0);
  for (int col = 0; col < kColumns; ++col)
    grid_.SetItemTextColor(row, col, started ? kStartedColour : kIdleColour);
  grid_.RedrawRow(row);
  if (remember) selectedStarted_ = started;
}

int CDeviceListPane::SelectDevice(const char* alias) {
  const int row = FindRowByAlias(alias);
  if (row < 0) return 0;
  grid_.SetSelectedRange(row, 0, row, kColumns - 1);
  selectedStarted_ = IsRowStarted(row);
  return 1;
}

int CDeviceListPane::SelectedRow() const {
  const CCellRange selection = grid_.GetSelectedCellRange();
  return selection.IsValid() ? selection.GetMinRow() : -1;
}

std::vector<int> CDeviceListPane::SelectedDeviceRows(bool startedOnly) const {
  std::vector<int> rows;
  const CCellRange selection = grid_.GetSelectedCellRange();
  if (!selection.IsValid()) return rows;
  for (int row = selection.GetMinRow(); row <= selection.GetMaxRow(); ++row) {
    // The range is only the box around the selection: rows between two selected ones may be
    // unselected, so each is asked. The blank last row is left out.
    if (RowAlias(row).IsEmpty() || !grid_.IsCellSelected(row, 0)) continue;
    if (startedOnly && !IsRowStarted(row)) continue;
    rows.push_back(row);
  }
  return rows;
}

void CDeviceListPane::Renumber() {
  // The last row is the blank one and gets no number.
  for (int row = 0; row + 1 < grid_.GetRowCount(); ++row) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", row + 1);
    grid_.SetItemText(row, 0, text);
  }
  grid_.Refresh();
}

// --- Lookups for the video windows ----------------------------------------------------------

BOOL CDeviceListPane::CopyDeviceByPane(CVideoPane* pane, _stDEVINFO* copy) {
  if (!copy) return FALSE;
  DeviceRecordsLock lock(records_);
  const _stDEVINFO* device = records_.FindDeviceByPane(pane);
  if (!device) return FALSE;
  *copy = *device;
  // The schedules belong to the record and may go once the lock is released, so the copy carries
  // no pointer to them.
  copy->schedules = nullptr;
  return TRUE;
}

BOOL CDeviceListPane::CopyDeviceByAlias(const char* alias, _stDEVINFO* copy) {
  if (!alias || !copy) return FALSE;
  DeviceRecordsLock lock(records_);
  const _stDEVINFO* device = records_.FindDevice(alias);
  if (!device) return FALSE;
  *copy = *device;
  copy->schedules = nullptr;
  return TRUE;
}

void CDeviceListPane::SetLoginHandleByPane(CVideoPane* pane, std::uint32_t handle) {
  DeviceRecordsLock lock(records_);
  if (_stDEVINFO* device = records_.FindDeviceByPane(pane)) device->loginHandle = handle;
}

BOOL CDeviceListPane::ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window) {
  return alias && records_.ExchangeWindow(alias, expected, window) ? TRUE : FALSE;
}

// --- Presets ---------------------------------------------------------------------------------

BOOL CDeviceListPane::IsPresetSet(CVideoPane* pane, int preset) {
  // The mask is one byte with a bit for each preset, 0 to 7. Mask 5 means presets 0 and 2 are set.
  if (preset < 0 || preset > 7) return FALSE;
  DeviceRecordsLock lock(records_);
  const _stDEVINFO* device = records_.FindDeviceByPane(pane);
  return device && (device->presetMask & (1u << preset)) ? TRUE : FALSE;
}

// Changes the bit in the record under the lock, then writes the new mask to the device file after
// releasing it, so the file access does not hold the record lock. With mask 5, setting preset 1
// gives 5 | 2 = 7, and clearing preset 0 then gives 6; the text "6" goes into the field "tel".
void CDeviceListPane::SetPresetFlag(CVideoPane* pane, int preset, int set) {
  if (preset < 0 || preset > 7) return;
  CString alias;
  unsigned mask = 0;
  {
    DeviceRecordsLock lock(records_);
    _stDEVINFO* device = records_.FindDeviceByPane(pane);
    if (!device) return;
    if (set)
      device->presetMask = static_cast<std::uint8_t>(device->presetMask | (1u << preset));
    else
      device->presetMask = static_cast<std::uint8_t>(device->presetMask & ~(1u << preset));
    alias = device->alias;
    mask = device->presetMask;
  }
  char text[8];
  std::snprintf(text, sizeof text, "%u", mask);
  CPublicSet::UpdateSetValue(DeviceKey(alias), "tel", text, DeviceDbPath(), 0);
}

// --- Services for the catalogue's dialogs ----------------------------------------------------

void CDeviceListPane::AppendDevice(_stDEVINFO* record) {
  if (!record) return;
  const CString alias = record->alias;
  records_.AddDevice(alias, record);
  const int row = grid_.GetRowCount() - 1;
  WriteRow(row, grid_.GetRowCount(), alias);
  grid_.InsertRow("");
  grid_.RedrawRow(row);
  grid_.RedrawRow(row + 1);
}

// Kind 1 only adds a row, kind 2 renames; other kinds do nothing. The record for a new row must
// come from elsewhere, as none is made here.
void CDeviceListPane::AddOrRenameRow(int kind, const char* oldAlias, const char* text) {
  if (kind == 1) {
    const int row = grid_.GetRowCount() - 1;
    WriteRow(row, grid_.GetRowCount(), text);
    grid_.InsertRow("");
    grid_.Refresh();
    return;
  }
  if (kind != 2) return;
  // The row renamed is the selected one, while oldAlias finds the record, so both have to mean the
  // same device.
  const int row = SelectedRow();
  if (row < 0) return;
  grid_.SetItemText(row, kAliasColumn, text);
  // Must come before the window lookup below, which already uses the new name.
  records_.RenameDevice(oldAlias, text);
  if (IsRowStarted(row) && Wall()) {
    CVideoPane* window = records_.GetWindow(text);
    if (window) Wall()->SetCaption(window, text);
  }
  grid_.RedrawRow(row);
}

// Copies an edit into the live record, one part per kind: 1 the connection data, 2 the alarm
// periods, 3 the record periods. The window pointer, login handle, groups and preset mask are left
// as they are, so a running device keeps its window.
void CDeviceListPane::UpdateDeviceRecord(const char* alias, int kind, const _stDEVINFO& fields) {
  DeviceRecordsLock lock(records_);
  _stDEVINFO* device = records_.FindDevice(alias);
  if (!device) return;
  if (kind == 1) {
    // The name stays: it is the record's key, and only a rename (AddOrRenameRow) re-keys it.
    std::memcpy(device->address, fields.address, sizeof device->address);
    device->port = fields.port;
    std::memcpy(device->account, fields.account, sizeof device->account);
    std::memcpy(device->password, fields.password, sizeof device->password);
    std::memcpy(device->devId, fields.devId, sizeof device->devId);
    std::memcpy(device->devPassw, fields.devPassw, sizeof device->devPassw);
    device->seriesLetter = fields.seriesLetter;
    device->relayFlag = fields.relayFlag;
  } else if ((kind == 2 || kind == 3) && fields.schedules && device->schedules) {
    if (kind == 2) {
      device->schedules->alarmEmpty = fields.schedules->alarmEmpty;
      device->schedules->alarmPeriods = fields.schedules->alarmPeriods;
    } else {
      device->schedules->recordEmpty = fields.schedules->recordEmpty;
      device->schedules->recordPeriods = fields.schedules->recordPeriods;
    }
  }
}

// --- Starting ----------------------------------------------------------------------------------

DWORD WINAPI CDeviceListPane::StartThreadMain(void* argument) {
  // The slot is the thread's own: copied and freed at once, so no later path has to think of it.
  StartSlot slot = *static_cast<StartSlot*>(argument);
  delete static_cast<StartSlot*>(argument);
  CDeviceListPane* pane = slot.owner;
  IDeviceWall* wall = Wall();
  const int result = wall ? wall->StartVideo(slot.window, slot.device) : 0;
  if (result > 0) {
    // State 0 does not mark the row as started: OnVideoState does that only on state 2.
    PostMessageW(pane->m_hWnd, UM_VIDEO_STATE, 0, reinterpret_cast<LPARAM>(slot.window));
  } else {
    DeviceRecordsLock lock(pane->records_);
    // Cleared only if it still names this window; in the meantime the device may have been given
    // another.
    if (slot.device->window == slot.window) slot.device->window = nullptr;
  }
  // Comes last, as WaitForWorkers takes a count of 0 to mean that the threads have finished with
  // the records.
  InterlockedDecrement(&pane->workers_);
  return 0;
}

// If no thread can be made, the slot, the count and the claimed window are all taken back here,
// since StartThreadMain, which otherwise sees to them, never runs.
bool CDeviceListPane::StartThread(CVideoPane* window, _stDEVINFO* device) {
  {
    DeviceRecordsLock lock(records_);
    device->window = window;  // a second start of the device now finds its window
  }
  // Raised before the thread starts: the thread lowers it itself and might end before this method
  // goes on.
  InterlockedIncrement(&workers_);
  auto* slot = new StartSlot{this, window, device};
  HANDLE thread = wvthread::StartThread("device start", &StartThreadMain, slot);
  if (!thread) {
    delete slot;
    InterlockedDecrement(&workers_);
    DeviceRecordsLock lock(records_);
    device->window = nullptr;
    return false;
  }
  workerThreads_.Keep(thread);
  return true;
}

// Gives back the window only if the device already has one. A start just begun returns null, as
// does a refusal; the row is marked later, when OnVideoState hears that the video runs.
CVideoPane* CDeviceListPane::StartDevice(const char* alias) {
  _stDEVINFO* device = records_.FindDevice(alias);
  if (!device || device->seriesLetter == 'N') return nullptr;
  InterlockedExchange(&g_batchFlags, 0);
  if (device->window) return device->window;
  if (!Wall()) return nullptr;
  CVideoPane* window = Wall()->AcquirePane(TRUE);
  if (!window) return nullptr;
  StartThread(window, device);
  return nullptr;
}

// An empty or null group means all devices. Rows that run, have a window or find no free window
// are passed over, and the rest are still started.
void CDeviceListPane::StartAllDevices(const char* group) {
  // Exchanging 0 for 0 changes nothing and reads the counter atomically. While an earlier start is
  // still counted, a new batch is refused.
  if (InterlockedCompareExchange(&g_startingCount, 0, 0) >= 1) {
    KeyMessageBox(m_hWnd, "#0317", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!Wall()) return;
  InterlockedExchange(&g_batchFlags, kBatchStartBit);
  const int rows = std::min(kStartRows, grid_.GetRowCount());
  for (int row = 0; row < rows; ++row) {
    if (IsRowStarted(row)) continue;
    _stDEVINFO* device = records_.FindDevice(RowAlias(row));
    if (!device || device->seriesLetter == 'N') continue;
    if (group && *group && !ListHasEntry(device->groups, group)) continue;
    if (device->window) continue;
    CVideoPane* window = Wall()->AcquirePane(FALSE);
    if (!window) continue;
    StartThread(window, device);
  }
}

void CDeviceListPane::StartSelectedDevices() {
  if (InterlockedCompareExchange(&g_startingCount, 0, 0) >= 1) {
    KeyMessageBox(m_hWnd, "#0317", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  std::vector<int> rows;
  for (int row : SelectedDeviceRows(false))
    if (!IsRowStarted(row)) rows.push_back(row);
  if (rows.empty()) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!Wall()) return;
  InterlockedExchange(&g_batchFlags, kBatchStartBit);
  for (int row : rows) {
    _stDEVINFO* device = records_.FindDevice(RowAlias(row));
    // The window test also stops a device whose start is under way: its row turns started only
    // once its video runs.
    if (!device || device->window || device->seriesLetter == 'N') continue;
    CVideoPane* window = Wall()->AcquirePane(FALSE);
    if (window) StartThread(window, device);
  }
}

// Starts an idle device; for a running one it selects its window and turns the wall to the page
// that shows it.
void CDeviceListPane::OnStartDevice() {
  const int row = SelectedRow();
  if (row < 0 || grid_.GetItemText(row, 0).IsEmpty() || RowAlias(row).IsEmpty()) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const CString alias = RowAlias(row);
  if (!IsRowStarted(row)) {
    StartDevice(alias);
    return;
  }
  _stDEVINFO* device = records_.FindDevice(alias);
  IDeviceWall* wall = Wall();
  if (!device || device->seriesLetter == 'N' || !device->window || !wall) return;
  wall->DeselectAll();
  wall->SelectPane(device->window);
  int index = 0;
  for (int i = 0; i < IDeviceWall::kWindowCount; ++i) {
    if (wall->GetPane(i) == device->window) {
      index = i;
      break;
    }
  }
  // Window 10 with 4 panes per page is on page 10 / 4 = 2, counted from 0. The max keeps a pane
  // count of 0 from dividing by zero.
  const int perPage = std::max(1, wall->PanesPerPage());
  ShowWallPage(index / perPage);
}

void CDeviceListPane::OnStartAll() { StartAllDevices(""); }

void CDeviceListPane::OnUpdateStartSelected(CCmdUI* command) { command->Enable(!selectedStarted_); }

void CDeviceListPane::ShowWallPage(int page) {
  IDeviceWall* wall = Wall();
  if (!wall) return;
  const int perPage = std::max(1, wall->PanesPerPage());
  // Rounded up, so a part-filled last page counts: 64 windows at 9 per page would make (64 + 8) /
  // 9 = 8 pages, 0 to 7.
  const int pages = (IDeviceWall::kWindowCount + perPage - 1) / perPage;
  if (page < 0 || page >= pages) return;
  wall->ShowPage(page);
}

// --- Stopping ------------------------------------------------------------------------------------

void CDeviceListPane::StopPane(CVideoPane* window) {
  IDeviceWall* wall = Wall();
  if (!wall || !window) return;
  wall->StopVideo(window);
  // A window still beyond kStateReconnect after the stop would go on counting as playing, and the
  // loops that poll IsPlaying would wait on, so its mark is cleared.
  if (wall->GetState(window) > kStateReconnect) wall->ClearPlaying(window);
}

// Leaves the record's window and the row to the method that started it, which polls IsPlaying and
// cleans up. StopDeviceThreadMain sees to both itself.
DWORD WINAPI CDeviceListPane::StopPaneThreadMain(void* argument) {
  auto* block = static_cast<StopBlock*>(argument);
  CDeviceListPane* pane = block->owner;
  pane->StopPane(block->window);
  delete block;
  InterlockedDecrement(&pane->workers_);
  return 0;
}

DWORD WINAPI CDeviceListPane::StopDeviceThreadMain(void* argument) {
  auto* block = static_cast<StopBlock*>(argument);
  CDeviceListPane* pane = block->owner;
  pane->StopPane(block->window);
  {
    DeviceRecordsLock lock(pane->records_);
    // Looked up again by window instead of keeping a pointer: the record may have gone or changed
    // while the video stopped.
    _stDEVINFO* device = pane->records_.FindDeviceByPane(block->window);
    if (device) device->window = nullptr;
  }
  // The row belongs to the UI thread: it turns idle there.
  PostMessageW(pane->m_hWnd, UM_LIST_ROW_IDLE, static_cast<WPARAM>(block->row), 0);
  delete block;
  InterlockedDecrement(&pane->workers_);
  return 0;
}

// The row is -1 because this thread never reports one. If the thread cannot be made, nothing is
// stopped, and the block and count are taken back.
void CDeviceListPane::StartStopPaneThread(CVideoPane* window) {
  InterlockedIncrement(&workers_);
  auto* block = new StopBlock{this, window, -1};
  HANDLE thread = wvthread::StartThread("device stop", &StopPaneThreadMain, block);
  if (thread) {
    workerThreads_.Keep(thread);
    return;
  }
  delete block;
  InterlockedDecrement(&workers_);
}

// The row is the device's row at the time of the call; it comes back in UM_LIST_ROW_IDLE when the
// stop is done.
void CDeviceListPane::StartStopDeviceThread(CVideoPane* window, int row) {
  InterlockedIncrement(&workers_);
  auto* block = new StopBlock{this, window, row};
  HANDLE thread = wvthread::StartThread("device stop", &StopDeviceThreadMain, block);
  if (thread) {
    workerThreads_.Keep(thread);
    return;
  }
  delete block;
  InterlockedDecrement(&workers_);
}

LRESULT CDeviceListPane::OnRowIdle(WPARAM row, LPARAM) {
  SetRowStarted(static_cast<int>(row), FALSE, TRUE);
  return 0;
}

void CDeviceListPane::WaitServingSent(DWORD ms) { wvthread::SleepServingSentMessages(ms); }

// Waits in two steps within one time limit: first for the counter, then for the threads themselves
// to end. With 5000 ms and 1200 spent on the first, 3800 remain for the second. Sent messages are
// served all the while, so a worker that sends one to this thread is not blocked by the wait.
// False means a thread may still be at work, and the caller must not free records it may use.
bool CDeviceListPane::WaitForWorkers(DWORD ms) {
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps round to 0.
  while (InterlockedCompareExchange(&workers_, 0, 0) > 0 && GetTickCount() - start < ms)
    WaitServingSent(50);
  // Then until the threads have ended, within the same time.
  const DWORD spent = GetTickCount() - start;
  if (workerThreads_.WaitAll(spent < ms ? ms - spent : 0, &wvthread::WaitServingSentMessages)) return true;
  // A start thread can wait long on a device's login; it still writes its record then.
  wvthread::ReportLateThread("device start or stop", ms);
  return false;
}

// Starts one stop thread per device with a window and then waits for all together, so the devices
// stop side by side. The rows turn idle later, through the messages those threads post.
void CDeviceListPane::StopAllDevices() {
  IDeviceWall* wall = Wall();
  std::vector<CVideoPane*> windows;
  const int rows = std::min(grid_.GetRowCount(), 501);
  for (int row = 0; row < rows; ++row) {
    const CString alias = RowAlias(row);
    if (alias.IsEmpty()) continue;
    CVideoPane* window = records_.GetWindow(alias);
    if (!window) continue;
    windows.push_back(window);
    StartStopDeviceThread(window, row);
  }
  // At most 300 polls of 100 ms for 10 rows: 30 polls, or about 3 seconds, for each row, and the
  // blank row counts too.
  const int polls = std::min(grid_.GetRowCount(), 500) * 30;
  for (int i = 0; wall && i < polls; ++i) {
    const bool playing = std::any_of(windows.begin(), windows.end(),
                                     [&](CVideoPane* w) { return wall->IsPlaying(w) != FALSE; });
    if (!playing) break;
    WaitServingSent(100);
  }
  selectedStarted_ = FALSE;
}

// The group cycle calls this with ask FALSE; its timers are killed here either way, and OnTimer
// sets the next one only after the return.
void CDeviceListPane::StopAll(BOOL ask) {
  KillTimer(kTimerGroupStop);
  KillTimer(kTimerGroupStart);
  if (ask) {
    if (InterlockedCompareExchange(&g_startingCount, 0, 0) >= 1) {
      KeyMessageBox(m_hWnd, "#0317", "#0157", MB_OK | MB_ICONINFORMATION);
      return;
    }
    if (KeyMessageBox(m_hWnd, "#0183", "#0157", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  StopAllDevices();
  blink_.StopSiren();
}

void CDeviceListPane::OnStopAll() { StopAll(TRUE); }

// Stops the selected running devices side by side: every thread is started first, then one loop
// watches them all, for at most 140 * 50 ms = 7 seconds plus the work in between.
void CDeviceListPane::StopSelectedDevices() {
  if (SelectedRow() < 0) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  IDeviceWall* wall = Wall();
  if (!wall) return;
  struct Stopping {
    int row;
    CString alias;
  };
  std::vector<Stopping> stopping;
  for (int row : SelectedDeviceRows(true)) {
    const CString alias = RowAlias(row);
    CVideoPane* window = records_.GetWindow(alias);
    if (!window) continue;
    stopping.push_back({row, alias});
    StartStopPaneThread(window);
  }
  for (int round = 0; round < 140 && !stopping.empty(); ++round) {
    bool busy = false;
    for (const Stopping& s : stopping) {
      CVideoPane* window = records_.GetWindow(s.alias);
      // The window is looked up anew in each round; null means this device was finished in an
      // earlier one.
      if (!window) continue;
      if (wall->IsPlaying(window)) {
        busy = true;
      } else {
        const int channel = wall->GetChannel(window);
        // StopPaneThreadMain leaves the record alone, so the window is released here, and only
        // once it no longer plays.
        records_.SetWindow(s.alias, nullptr);
        if (channel >= 0 && channel < IDeviceWall::kWindowCount) wall->ClearRecordMarks(channel);
      }
      // Done for busy devices too, so the row turns idle at once and not when the video has ended.
      SetRowStarted(s.row, FALSE, TRUE);
    }
    if (!busy) break;
    WaitServingSent(50);
  }
  wall->RepaintView();
}

// --- Window messages ---------------------------------------------------------------------------

LRESULT CDeviceListPane::OnStartAllMessage(WPARAM, LPARAM) {
  StartAllDevices("");
  return 0;
}

LRESULT CDeviceListPane::OnStartPaneVideo(WPARAM wParam, LPARAM lParam) {
  IDeviceWall* wall = Wall();
  auto* window = reinterpret_cast<CVideoPane*>(wParam);
  auto* device = reinterpret_cast<_stDEVINFO*>(lParam);
  if (!wall || !window || !device) return 0;
  return wall->StartVideo(window, device);
}

// Returns 1 when no record holds the window, for example because it was stopped before the message
// came. Name and account are copied under the lock, so the grid and the wall are called without
// holding it.
LRESULT CDeviceListPane::OnVideoState(WPARAM state, LPARAM lParam) {
  auto* window = reinterpret_cast<CVideoPane*>(lParam);
  CString alias;
  CString account;
  {
    DeviceRecordsLock lock(records_);
    _stDEVINFO* device = records_.FindDeviceByPane(window);
    if (!device) return 1;
    alias = device->alias;
    account = device->account;
  }
  if (state != 2) return 0;
  SetRowStarted(FindRowByAlias(alias), TRUE, TRUE);
  if (Wall()) Wall()->SetAccountText(window, account);
  return 0;
}

// Releases the record's window and turns the row idle. The alias is copied first because the row
// is looked up by it after the record has changed. OnPaneStopped passes FALSE and so leaves
// selectedStarted_; OnDeviceVideoEnded passes TRUE.
LRESULT CDeviceListPane::WindowWentIdle(LPARAM lParam, BOOL remember) {
  _stDEVINFO* device = records_.FindDeviceByPane(reinterpret_cast<CVideoPane*>(lParam));
  if (!device) return 1;
  const CString alias = device->alias;
  records_.SetWindow(alias, nullptr);
  SetRowStarted(FindRowByAlias(alias), FALSE, remember);
  return 0;
}

LRESULT CDeviceListPane::OnPaneStopped(WPARAM, LPARAM lParam) { return WindowWentIdle(lParam, FALSE); }

LRESULT CDeviceListPane::OnDeviceVideoEnded(WPARAM, LPARAM lParam) { return WindowWentIdle(lParam, TRUE); }

LRESULT CDeviceListPane::OnStopPaneVideo(WPARAM, LPARAM lParam) {
  auto* window = reinterpret_cast<CVideoPane*>(lParam);
  _stDEVINFO* device = records_.FindDeviceByPane(window);
  IDeviceWall* wall = Wall();
  if (!device || !wall) return 1;
  const CString alias = device->alias;
  const int row = FindRowByAlias(alias);
  if (!IsRowStarted(row)) return 0;
  StartStopPaneThread(window);
  // Waits at most 100 * 50 ms = 5 seconds; after that the row and the record are cleared even if
  // the window still plays.
  for (int i = 0; i < 100 && wall->IsPlaying(window); ++i) WaitServingSent(50);
  SetRowStarted(row, FALSE, TRUE);
  records_.SetWindow(alias, nullptr);
  const int channel = wall->GetChannel(window);
  if (channel >= 0 && channel < IDeviceWall::kWindowCount) wall->ClearRecordMarks(channel);
  wall->RepaintView();
  return 0;
}

LRESULT CDeviceListPane::OnModifyPaneDevice(WPARAM, LPARAM lParam) {
  _stDEVINFO* device = records_.FindDeviceByPane(reinterpret_cast<CVideoPane*>(lParam));
  if (!device) return 1;
  if (DeviceDialogs())
    DeviceDialogs()->DeviceEdit(m_hWnd, IDeviceDialogs::kModify, device->alias, IDeviceDialogs::kBasicPage);
  return 0;
}

LRESULT CDeviceListPane::OnDeletePaneDevice(WPARAM, LPARAM lParam) {
  _stDEVINFO* device = records_.FindDeviceByPane(reinterpret_cast<CVideoPane*>(lParam));
  if (!device) return 1;
  const int row = FindRowByAlias(device->alias);
  // A device hidden by the filter has no row; it is not deleted and the result is 1.
  if (row < 0) return 1;
  if (KeyMessageBox(m_hWnd, "#0184", "#0182", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  DeleteDeviceRow(row);
  Renumber();
  return 0;
}

LRESULT CDeviceListPane::OnDeviceAlarm(WPARAM play, LPARAM lParam) {
  auto* window = reinterpret_cast<CVideoPane*>(lParam);
  // Without window or wall the channel is -1, which the blinker rejects, so the result is 1.
  const int channel = window && Wall() ? Wall()->GetChannel(window) : -1;
  return blink_.OnDeviceAlarm(play == 1, window, channel) ? 0 : 1;
}

LRESULT CDeviceListPane::OnPanelActivated(WPARAM, LPARAM) {
  g_ptzPanelActive = 0;
  return 0;
}

// --- Deleting --------------------------------------------------------------------------------

bool CDeviceListPane::DeleteDeviceRow(int row) {
  // Deletes in a fixed order: stop the video, wait for the workers, remove the device from the
  // files, then from memory, then from the grid. The files come before memory and grid, so a
  // refusal leaves the device listed; its video is stopped by then all the same. The caller
  // renumbers the rows.
  const CString alias = RowAlias(row);
  if (alias.IsEmpty()) return false;
  CVideoPane* window = records_.GetWindow(alias);
  if (window && Wall()) {
    Wall()->StopVideo(window);
    records_.SetWindow(alias, nullptr);
  }
  // No start or stop thread may still hold the record when it goes; one that does keeps it.
  const bool workersEnded = WaitForWorkers(kDeleteWaitMs);
  if (!DeleteDeviceRecords(alias)) {
    // Nothing was removed: the device stays listed as the files still hold it.
    KeyMessageBox(m_hWnd, "#0431", "#0157", MB_OK | MB_ICONINFORMATION, CString(alias) + "\r\n");
    return false;
  }
  // With a thread still at work the record is only taken off the list and not freed, as that
  // thread may yet write to it.
  if (workersEnded)
    records_.RemoveDevice(alias);
  else
    records_.ForgetDevice(alias);
  grid_.DeleteRow(row);
  return true;
}

void CDeviceListPane::OnDeleteSelected() {
  std::vector<int> rows = SelectedDeviceRows(false);
  if (rows.empty()) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (KeyMessageBox(m_hWnd, "#0184", "#0182", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // From the bottom up, so a deleted row does not shift those still to come: of rows 2 and 5, 5
  // goes first.
  std::sort(rows.rbegin(), rows.rend());
  // A file that refused one delete refuses the next: one report is enough.
  for (int row : rows)
    if (!DeleteDeviceRow(row)) break;
  Renumber();
}

void CDeviceListPane::OnDeleteAll() {
  // A single row is the blank one, so the list is empty.
  if (grid_.GetRowCount() <= 1) {
    KeyMessageBox(m_hWnd, "#0185", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (KeyMessageBox(m_hWnd, "#0186", "#0182", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // All videos are stopped before the single wait, so the time limit applies once and not per
  // device.
  for (int row = 0; row < grid_.GetRowCount(); ++row) {
    CVideoPane* window = records_.GetWindow(RowAlias(row));
    if (window && Wall()) Wall()->StopVideo(window);
  }
  const bool workersEnded = WaitForWorkers(kDeleteWaitMs);
  // The alarm log stays, as it does for single deletes.
  if (!DeleteAllDeviceRecords()) {
    KeyMessageBox(m_hWnd, kDeleteRefusedKey, "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  ResetGrid();
  grid_.Refresh();
  if (workersEnded)
    records_.FreeDevices();
  else
    records_.ForgetDevices();
}

// --- Other commands ----------------------------------------------------------------------------

void CDeviceListPane::OnWebPage() {
  const CString alias = RowAlias(SelectedRow());
  CString address;
  int port = 0;
  {
    DeviceRecordsLock lock(records_);
    const _stDEVINFO* device = records_.FindDevice(alias);
    if (!device) return;
    address = device->address;
    port = device->port;
  }
  OpenDeviceWebPage(m_hWnd, address, port);
}

void CDeviceListPane::OnRecordPlayer() { StartRecordPlayer(m_hWnd); }

void CDeviceListPane::OnAddDevice() {
  if (DeviceDialogs()) DeviceDialogs()->DeviceEdit(m_hWnd, IDeviceDialogs::kAdd, "", IDeviceDialogs::kBasicPage);
}

void CDeviceListPane::OnModifyDevice() {
  const int row = SelectedRow();
  if (row < 0 || grid_.GetItemText(row, 0).IsEmpty() || RowAlias(row).IsEmpty()) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (DeviceDialogs())
    DeviceDialogs()->DeviceEdit(m_hWnd, IDeviceDialogs::kModify, RowAlias(row), IDeviceDialogs::kBasicPage);
}

void CDeviceListPane::OnModifyRecordPage() {
  const int row = SelectedRow();
  if (row < 0 || RowAlias(row).IsEmpty()) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (DeviceDialogs())
    DeviceDialogs()->DeviceEdit(m_hWnd, IDeviceDialogs::kModify, RowAlias(row), IDeviceDialogs::kRecordPage);
}

void CDeviceListPane::OnRenameDevice() {
  const int row = SelectedRow();
  if (row < 0 || grid_.GetItemText(row, 0).IsEmpty() || RowAlias(row).IsEmpty()) {
    KeyMessageBox(m_hWnd, "#0181", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (DeviceDialogs()) DeviceDialogs()->ChangeAlias(m_hWnd, RowAlias(row));
}

void CDeviceListPane::OnSearchDevices() {
  if (DeviceDialogs()) DeviceDialogs()->DeviceTable(m_hWnd);
}

void CDeviceListPane::OnSystemSettings() {
  if (DeviceDialogs() && DeviceDialogs()->SystemSettings(m_hWnd) == IDOK && Wall()) Wall()->ApplyStretchSetting();
}

void CDeviceListPane::OnAbout() { SendMessageW(m_hWnd, WM_COMMAND, 57664, 0); }

// --- Group cycle -------------------------------------------------------------------------------

void CDeviceListPane::ShowGroupDialog() {
  if (DeviceDialogs()) DeviceDialogs()->DeviceGroups(m_hWnd);
}

// Starts the cycle afresh, with no current group and the stop timer due in one second. OnTimer
// does the rest.
void CDeviceListPane::StartGroupCycle() {
  currentGroup_.Empty();
  SetTimer(kTimerGroupStop, 1000);
}

CString CDeviceListPane::NextGroup() { return records_.NextGroup(currentGroup_, visitedGroups_); }

void CDeviceListPane::OnTimer(UINT_PTR id) {
  // Two timers take turns: the stop timer stops everything and sets the start timer for 4 seconds
  // later, which starts the next group and sets the stop timer again. Each is killed on arrival,
  // because a window timer otherwise repeats.
  switch (id) {
    case kTimerGroupStop:
      KillTimer(kTimerGroupStop);
      StopAll(FALSE);
      SetTimer(kTimerGroupStart, 4000);
      break;
    case kTimerGroupStart: {
      KillTimer(kTimerGroupStart);
      const CString group = NextGroup();
      StartAllDevices(group);
      // The setting is in minutes: 5 gives 300000 ms. 0 or less counts as 1, so the cycle cannot
      // spin.
      SetTimer(kTimerGroupStop, static_cast<UINT>(std::max(1, g_settings.groupSpanTime)) * 60000u);
      break;
    }
    case kTimerBlink:
      blink_.Tick();
      break;
    default:
      break;
  }
}

// --- Grid notifications --------------------------------------------------------------------

void CDeviceListPane::OnGridClick(NMHDR* header, LRESULT* result) {
  const auto* grid = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // A click on the indicator silences the siren but leaves the row blinking.
  if (grid->iColumn == kIndicatorColumn) blink_.StopSiren();
  selectedStarted_ = IsRowStarted(grid->iRow);
  *result = 0;
}

void CDeviceListPane::OnGridDoubleClick(NMHDR* header, LRESULT* result) {
  const auto* grid = reinterpret_cast<const NM_GRIDVIEW*>(header);
  *result = 0;
  if (grid->iColumn == 2) return;
  if (grid->iColumn != kIndicatorColumn) {
    OnStartDevice();
    return;
  }
  const CString alias = RowAlias(grid->iRow);
  if (alias.IsEmpty()) return;
  if (DeviceDialogs()) DeviceDialogs()->AlarmLog(m_hWnd, alias);
  // Looked up only after the AlarmLog call, as the device may have lost its window meanwhile.
  CVideoPane* window = records_.GetWindow(alias);
  if (window && Wall()) {
    blink_.ClearEntry(Wall()->GetChannel(window));
    Wall()->SetAlarming(window, 0);
  }
  grid_.SetItemImage(grid->iRow, kIndicatorColumn, 0);
  grid_.RedrawCell(grid->iRow, kIndicatorColumn);
}

void CDeviceListPane::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* grid = reinterpret_cast<const NM_GRIDVIEW*>(header);
  const _stDEVINFO* device = records_.FindDevice(RowAlias(grid->iRow));
  if (!device || device->seriesLetter == 'N') return;
  // The menu's commands work on the selected row, so the clicked row is selected first.
  grid_.SetSelectedRange(grid->iRow, 0, grid->iRow, kColumns - 1);
  HMENU menu = CreatePopupMenu();
  const UINT ids[] = {kIdWebPage, kIdModifyMenu, kIdRename};
  const char* keys[] = {"#0133", "#0136", "#0137"};
  for (int i = 0; i < 3; ++i) {
    CString text = KeyText(keys[i]);
    // The texts hold the tab as the two characters backslash and t; a real tab sets the shortcut
    // text apart in the menu.
    text.Replace("\\t", "\t");
    AppendMenuW(menu, MF_STRING, ids[i], AfxWide(text).c_str());
  }
  POINT cursor;
  GetCursorPos(&cursor);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

void CDeviceListPane::OnGridBeginDrag(NMHDR* header, LRESULT* result) {
  const auto* grid = reinterpret_cast<const NM_GRIDVIEW*>(header);
  *result = 0;
  // A running device already has its window, so only idle rows with a device can be dragged.
  if (IsRowStarted(grid->iRow) || RowAlias(grid->iRow).IsEmpty()) return;
  draggedAlias_ = RowAlias(grid->iRow);
  dragState_ = -1;
}

void CDeviceListPane::OnShowWindow(BOOL show, UINT) {
  if (show) g_language.TranslateWindow(m_hWnd, TRUE);
}

HBRUSH CDeviceListPane::OnCtlColor(CDC* dc, CWnd* window, UINT) {
  // Every control shows the pane's background through; the two notes are blue.
  const int id = window ? window->GetDlgCtrlID() : 0;
  if (id == kNote1Id || id == kNote2Id) dc->SetTextColor(kNoteColour);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

BOOL CDeviceListPane::OnSetCursor(CWnd*, UINT, UINT) {
  // While a device is dragged towards the wall, the list is no place to drop it.
  ::SetCursor(::LoadCursorA(nullptr, dragState_ == -1 ? IDC_NO : IDC_ARROW));
  return TRUE;
}

void CDeviceListPane::OnLButtonUp(UINT, CPoint) { dragState_ = 0; }

// The order matters: timers and blinking end first, so they start and mark nothing new during the
// wait for the workers. The records are freed last.
void CDeviceListPane::OnDestroy() {
  stopping_ = true;
  KillTimer(kTimerBlink);
  KillTimer(kTimerGroupStop);
  KillTimer(kTimerGroupStart);
  blink_.Stop();
  const bool workersEnded = WaitForWorkers(kDestroyWaitMs);
  if (DeviceListPaneLink() == this) SetDeviceListPaneLink(nullptr);
  // A late thread's records stay, and so does this pane (its owner keeps it).
  if (workersEnded) records_.FreeDevices();
}

// --- Alarm indicator host ------------------------------------------------------------------

bool CDeviceListPane::RowOfWindow(CVideoPane* window, int* row) {
  CString alias;
  {
    DeviceRecordsLock lock(records_);
    const _stDEVINFO* device = records_.FindDeviceByPane(window);
    if (!device) return false;
    alias = device->alias;
  }
  *row = FindRowByAlias(alias);
  // A device hidden by the filter has no row, so the result is false and its blinking ends.
  return *row >= 0;
}

void CDeviceListPane::SetAlarming(CVideoPane* window, int alarming) {
  if (Wall()) Wall()->SetAlarming(window, alarming);
}

void CDeviceListPane::SetIndicator(int row, int image) {
  grid_.SetItemImage(row, kIndicatorColumn, image);
  grid_.RedrawCell(row, kIndicatorColumn);
}

int CDeviceListPane::SirenSeconds() { return g_settings.sch_alaSndLen; }

void CDeviceListPane::StartTicks() {
  if (blinkTimer_ || !m_hWnd) return;
  blinkTimer_ = SetTimer(kTimerBlink, 1000) != 0;
}
