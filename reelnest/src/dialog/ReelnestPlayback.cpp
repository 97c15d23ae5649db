// Login, device and record lists, playing, downloading and the playback commands.
#include <cstring>

#include "ReelnestIds.h"
#include "dialog/CallResults.h"
#include "dialog/ReelnestDlg.h"
#include "logic/RecordQueryForm.h"
#include "mfc/core/TextEdge.h"

// Starts a login and returns before it is decided. The thread posts a LoginResult, and OnLoginDone
// accepts it only if its ticket is still the current one. With two quick logins, tickets 5 and 6,
// the result of 5 no longer matches and its handle is logged out.
BOOL CReelnestDlg::Login(const char* address, unsigned short port, const char* user, const char* password) {
  // A login, good or bad, ends what the previous one held.
  EndLoginWork(TRUE);
  LogOut();
  const uint32_t ticket = ++m_nextTicket;
  m_loginTicket = ticket;
  m_loginAddress = address;
  ShowLoginStatus();
  const HWND dialog = GetSafeHwnd();
  // The thread works on its own strings, because the caller's pointers may be gone long before the
  // login returns.
  const std::string host = address, account = user;
  std::string secret = password;
  // The lambda is mutable because it overwrites its own captured password once the login call has
  // returned; the local copy is wiped separately below.
  const BOOL started = m_calls.Run([=]() mutable {
    auto result = std::make_unique<LoginResult>(LoginResult{ticket, 0, 0});
    result->result = Replaycall_Login(&result->handle, host.c_str(), port, account.c_str(), secret.c_str(), nullptr);
    SecureZeroMemory(&secret[0], secret.size());
    // Runs only when the message could not be posted: nobody else would then learn of the handle,
    // so the login is ended here.
    PostResult(dialog, UM_LOGIN_DONE, std::move(result), [](const LoginResult& r) {
      if (r.handle) Replaycall_Logout(r.handle);
    });
  });
  SecureZeroMemory(&secret[0], secret.size());
  if (!started) {
    // Without a thread no result will ever arrive, and the status would go on saying that it
    // connects.
    m_loginTicket = 0;
    ShowLoginStatus();
  }
  return started;
}

// The unique_ptr takes over the posted result, so it is freed on each return path.
LRESULT CReelnestDlg::OnLoginDone(WPARAM, LPARAM data) {
  std::unique_ptr<LoginResult> result(reinterpret_cast<LoginResult*>(data));
  // A login the operator has replaced by another since is ended at once.
  if (result->ticket != m_loginTicket) {
    if (result->handle) NoteReplaycallEnd(Replaycall_Logout(result->handle));
    return 0;
  }
  m_loginTicket = 0;
  if (result->result != RC_OK) {
    m_loggedIn = FALSE;
    ShowLoginStatus();
    return 0;
  }
  // Handle and flag are set before the calls below: ListDevices needs the handle, and
  // ClosePlayWindow, which SwitchQueryMode calls, does nothing while logged out.
  m_loginHandle = result->handle;
  m_loggedIn = TRUE;
  ListDevices();
  SwitchQueryMode();
  ShowLoginStatus();
  return 0;
}

// Builds the text from the current fields. A login under way comes before an established one, and
// the text is empty when there is neither. The suffix covers playbacks and downloads alike, since
// StartOpen counts both.
void CReelnestDlg::ShowLoginStatus() {
  CString text;
  if (m_loginTicket) {
    text = "Connecting to " + m_loginAddress + "...";
  } else if (m_loggedIn) {
    text = m_lang.GetText("#0033") + m_loginAddress;
    if (m_pendingOpens > 0) text += " (connecting...)";
  }
  SetDlgItemText(IDC_LOGIN_STATUS, text);
}

// Calls FreePlayWindow rather than ClosePlayWindow, so that the windows are freed even when
// m_loggedIn is already FALSE.
void CReelnestDlg::EndLoginWork(BOOL tellOperator) {
  for (int i = 0; i < kWindows; ++i) {
    FreePlayWindow(i, FALSE);
    FinishDownload(i, "the login it belonged to ended", tellOperator);
  }
}

// Without a login handle only the fields are reset, so a repeated call does no harm.
void CReelnestDlg::LogOut() {
  if (m_loginHandle) NoteReplaycallEnd(Replaycall_Logout(m_loginHandle));
  m_loginHandle = 0;
  m_loggedIn = FALSE;
}

// Only requests the list; the names arrive later through DevListCallBack and OnDeviceList. The
// callbacks are installed before the request so that its answer finds them. The one for recordings
// is set here too, so QueryRecords depends on this having run for the current login.
void CReelnestDlg::ListDevices() {
  m_deviceBox.ResetContent();
  if (!m_loginHandle) return;
  Replaycall_SetConnectTimeout(m_loginHandle, 5);
  Replaycall_SetDevListCallBack(m_loginHandle, &CReelnestDlg::DevListCallBack, m_target);
  Replaycall_SetRecListCallBack(m_loginHandle, &CReelnestDlg::RecListCallBack, m_target);
  Replaycall_GetDevList(m_loginHandle);
}

LRESULT CReelnestDlg::OnDeviceList(WPARAM, LPARAM entries) {
  std::unique_ptr<std::vector<PlaybackDeviceEntry>> list(reinterpret_cast<std::vector<PlaybackDeviceEntry>*>(entries));
  for (const PlaybackDeviceEntry& entry : *list) {
    // The name may fill its array without a terminator, so its length is limited to the size of
    // the field.
    m_deviceBox.AddString(std::string(entry.name, strnlen(entry.name, sizeof entry.name)).c_str());
  }
  m_deviceBox.SetCurSel(0);
  return 0;
}

LRESULT CReelnestDlg::OnRecordList(WPARAM, LPARAM entries) {
  std::unique_ptr<std::vector<RecordFileEntry>> list(reinterpret_cast<std::vector<RecordFileEntry>*>(entries));
  // The rows of one delivery go on top, numbered from 1; each carries its place in the array,
  // so whatever order the rows stand in, a row finds its own recording.
  for (size_t i = 0; i < list->size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(i) + 1);
    const int row = m_recordList.InsertItem(static_cast<int>(i), number);
    m_recordList.SetItemText(row, 1, RecordFileName((*list)[i]).c_str());
    // Read before push_back, the size is the index the recording is about to get: with 20 records
    // held, the first new row stores 20.
    m_recordList.SetItemData(row, static_cast<DWORD_PTR>(m_records.size()));
    m_records.push_back((*list)[i]);
  }
  return 0;
}

// Serves both the record query and playing by time. The day comes from the date control and only
// the times from the other two, so start and end share one day.
void CReelnestDlg::FillQueryFields(QueryFields& fields) {
  SYSTEMTIME date{}, start{}, end{};
  m_date.GetTime(&date);
  m_startTime.GetTime(&start);
  m_endTime.GetTime(&end);
  fields.typeSelection = m_typeBox.GetCurSel();
  fields.year = date.wYear;
  fields.month = date.wMonth;
  fields.day = date.wDay;
  fields.startHour = start.wHour;
  fields.startMinute = start.wMinute;
  fields.startSecond = start.wSecond;
  fields.endHour = end.wHour;
  fields.endMinute = end.wMinute;
  fields.endSecond = end.wSecond;
}

// Empties the array and the list together, because the rows hold indexes into the array. The query
// is only started here; its rows arrive through RecListCallBack and OnRecordList.
void CReelnestDlg::QueryRecords() {
  m_records.clear();
  m_recordList.DeleteAllItems();
  if (!m_loggedIn) {
    Message("connect failed!");
    return;
  }
  QueryFields fields;
  // Device numbers start at 1: the first entry, selection 0, gives 1, and no selection, -1, gives
  // 0.
  fields.deviceIndex = m_deviceBox.GetCurSel() + 1;
  CString name;
  m_deviceBox.GetWindowText(name);
  fields.deviceName = static_cast<const char*>(name);
  FillQueryFields(fields);
  const RecordQuery query = MakeRecordQuery(fields);
  Replaycall_Query(m_loginHandle, &query);
}

void CReelnestDlg::OnQuery() { QueryRecords(); }

// The search starts before the first row and gives -1 when no row is selected.
int CReelnestDlg::FirstSelectedRecordRow() const {
  return const_cast<CListCtrl&>(m_recordList).GetNextItem(-1, LVNI_SELECTED);
}

// Finds the recording through the index stored in the row, not through the row number. When it
// returns FALSE, m_selectedRecord keeps its earlier value.
BOOL CReelnestDlg::TakeSelectedRecord() {
  const int row = FirstSelectedRecordRow();
  if (row < 0) return FALSE;
  const DWORD_PTR index = m_recordList.GetItemData(row);
  if (index >= m_records.size()) return FALSE;
  m_selectedRecord = static_cast<int>(index);
  return TRUE;
}

void CReelnestDlg::OnPlay() {
  if (!m_loggedIn) {
    Message("connect failed!");
    return;
  }
  const BOOL byTime = IsDlgButtonChecked(IDC_BY_TIME);
  // By time the rows stand for devices, so no selected recording is asked for.
  if (byTime) {
    PlaySelected(TRUE);
    return;
  }
  // Play needs a selected row that names a recording of the array.
  if (m_records.empty() || !TakeSelectedRecord()) {
    Message("No video files!");
    return;
  }
  PlaySelected(FALSE);
}

// Plays by time without looking at the IDC_BY_TIME box, which OnPlay goes by.
void CReelnestDlg::OnPlayByTime() {
  if (!m_loggedIn) {
    Message("未连接！");
    return;
  }
  PlaySelected(TRUE);
}

void CReelnestDlg::OnRecordListClick(NMHDR*, LRESULT* result) {
  // Left and right clicks both come here; a click that selects no row leaves the earlier choice in
  // place.
  TakeSelectedRecord();
  *result = 0;
}

void CReelnestDlg::OnRecordListDoubleClick(NMHDR*, LRESULT* result) {
  OnPlay();
  *result = 0;
}

// The slider is shared by the play windows, so it goes back to 0 whichever window is reset.
void CReelnestDlg::ResetWindowPlayState(int index) {
  m_play[index].stepping = FALSE;
  m_play[index].lastRate = 0;
  m_play[index].lastPosition = 0;
  m_position.SetPos(0);
}

// Prepares an open and starts it in the background; OnPlayOpened later starts the playback itself.
// Once a window is taken, each way out that starts no open sets its state back to 0, or it would
// stay taken with nothing to show.
void CReelnestDlg::PlaySelected(BOOL byTime) {
  CColorStatic* window = NextFreeWindow();
  if (!window) return;
  const int index = m_currentWindow;
  // The exchange removes the handle from the target in one step, so a late state of the old
  // playback finds no window.
  if (const uint32_t old = m_target->playHandles[index].exchange(0)) {
    Replaycall_Close(old);
    ResetWindowPlayState(index);
  }
  OpenRequest request;
  request.login = m_loginHandle;
  request.mode = RC_OPEN_PLAY;
  request.window = window->GetSafeHwnd();
  request.byTime = byTime;
  if (!byTime) {
    if (m_selectedRecord < 0 || static_cast<size_t>(m_selectedRecord) >= m_records.size()) {
      window->m_state = 0;
      return;
    }
    const RecordFileEntry& record = m_records[static_cast<size_t>(m_selectedRecord)];
    request.path.assign(record.path, strnlen(record.path, sizeof record.path));
    AfxCopyUtf8(window->m_text, sizeof window->m_text, request.path.c_str());
  } else {
    // Here the marked row names a device; row 0 asks for device 1, in line with the numbering in
    // QueryRecords.
    const int row = m_recordList.GetSelectionMark();
    if (row < 0) {
      window->m_state = 0;
      return;
    }
    QueryFields fields;
    fields.deviceIndex = row + 1;
    fields.deviceName = static_cast<const char*>(m_recordList.GetItemText(row, 1));
    FillQueryFields(fields);
    request.query = MakeRecordQuery(fields);
    const CString caption = m_lang.GetText("#0032") + ":" + fields.deviceName.c_str();
    AfxCopyUtf8(window->m_text, sizeof window->m_text, caption);
  }
  // The NVR may take its time to answer: the window waits taken while the open runs.
  const uint32_t ticket = ++m_nextTicket;
  if (!StartOpen(index, ticket, UM_PLAY_OPENED, request)) {
    window->m_state = 0;
    return;
  }
  // Can be set after the thread has started, because the result comes as a message that this same
  // thread handles only after returning to its message loop.
  m_play[index].openTicket = ticket;
  SelectWindow(window);
}

// Used for playing and for downloading; request.mode and doneMessage make the difference. The
// capture by value copies the whole request, so the thread does not depend on the caller's local.
// On FALSE no message will come, and the caller has to undo its own preparations.
BOOL CReelnestDlg::StartOpen(int index, uint32_t ticket, UINT doneMessage, const OpenRequest& request) {
  const HWND dialog = GetSafeHwnd();
  const BOOL started = m_calls.Run([=] {
    auto result = std::make_unique<OpenResult>(OpenResult{index, ticket, 0, 0});
    if (request.byTime) {
      result->result =
          Replaycall_OpenByTime(&result->handle, request.login, request.mode, request.window, &request.query);
    } else {
      result->result = Replaycall_OpenByName(&result->handle, request.login, request.mode, request.window,
                                             request.path.c_str(), static_cast<int>(request.path.size()));
    }
    // If the dialog can no longer take the result, the opened handle is closed on this thread.
    PostResult(dialog, doneMessage, std::move(result), [](const OpenResult& r) {
      if (r.handle) Replaycall_Close(r.handle);
    });
  });
  if (started) {
    // Each started open is counted down again in OnPlayOpened or OnDownloadOpened, even when its
    // result is out of date.
    ++m_pendingOpens;
    ShowLoginStatus();
  }
  return started;
}

LRESULT CReelnestDlg::OnPlayOpened(WPARAM, LPARAM data) {
  std::unique_ptr<OpenResult> result(reinterpret_cast<OpenResult*>(data));
  --m_pendingOpens;
  ShowLoginStatus();
  const int index = result->window;
  if (index < 0 || index >= kWindows || m_play[index].openTicket != result->ticket) {
    // The window was stopped, or the login ended, while the open ran.
    if (result->handle) Replaycall_Close(result->handle);
    return 0;
  }
  m_play[index].openTicket = 0;
  CColorStatic& window = m_windows[index];
  if (result->result != RC_OK) {
    window.m_state = 0;
    window.Invalidate();
    return 0;
  }
  const uint32_t handle = result->handle;
  // The handle is stored and the state callback set before Replaycall_Play, so that an end
  // reported at once already finds its window.
  m_target->playHandles[index] = handle;
  Replaycall_SetStateCallBack(handle, &CReelnestDlg::PlayStateCallBack, m_target);
  if (Replaycall_Play(handle) != RC_OK) {
    // No playback thread: nothing half set up stays.
    m_target->playHandles[index] = 0;
    Replaycall_Close(handle);
    window.m_state = 0;
    window.Invalidate();
    return 0;
  }
  ResetWindowPlayState(index);
  // The operator may have chosen another window while the open ran; that choice is then left
  // alone.
  if (index == m_currentWindow) SelectWindow(&window);
  // Setting a timer whose id is already in use replaces it, so further playbacks do not add
  // timers.
  SetTimer(6, 1000, nullptr);
  return 0;
}

LRESULT CReelnestDlg::OnPlayState(WPARAM index, LPARAM handle) {
  if (index >= static_cast<WPARAM>(kWindows)) return 0;
  // A state of a playback the window no longer shows is old news.
  if (m_target->playHandles[index] != static_cast<uint32_t>(handle)) return 0;
  // The playback ended or failed by itself, so it is closed without Replaycall_Stop.
  ClosePlayWindow(static_cast<int>(index), TRUE);
  return 0;
}

// The checked way to close a window during a login; it does nothing while logged out or for an
// index outside 0 to 3.
void CReelnestDlg::ClosePlayWindow(int index, BOOL alreadyStopped) {
  if (!m_loggedIn || index < 0 || index >= kWindows) return;
  FreePlayWindow(index, alreadyStopped);
}

// Frees a window whether it holds a playback, an open under way or nothing. The exchange leaves 0
// behind, so a second call does not close the same handle again.
void CReelnestDlg::FreePlayWindow(int index, BOOL alreadyStopped) {
  const uint32_t handle = m_target->playHandles[index].exchange(0);
  if (handle) {
    if (!alreadyStopped) Replaycall_Stop(handle);
    NoteReplaycallEnd(Replaycall_Close(handle));
  }
  // An open still under way finds its window given up and closes what it opened.
  m_play[index].openTicket = 0;
  m_windows[index].m_state = 0;
  for (CColorStatic& window : m_windows) window.Invalidate();
  ResetWindowPlayState(index);
}

// Ends both uses of the current window; FinishDownload returns at once if there is no download.
void CReelnestDlg::OnStop() {
  ClosePlayWindow(m_currentWindow, FALSE);
  FinishDownload(m_currentWindow, "stopped by the operator", TRUE);
}

// After a step up there is a slower level to return to, so that button is enabled without asking,
// while this one goes grey at the top level. OnSlower mirrors this.
void CReelnestDlg::OnFaster() {
  const int rate = m_speed.Faster();
  GetDlgItem(IDC_FASTER)->EnableWindow(m_speed.CanGoFaster());
  GetDlgItem(IDC_SLOWER)->EnableWindow(TRUE);
  SetRate(rate);
}

void CReelnestDlg::OnSlower() {
  const int rate = m_speed.Slower();
  GetDlgItem(IDC_FASTER)->EnableWindow(TRUE);
  GetDlgItem(IDC_SLOWER)->EnableWindow(m_speed.CanGoSlower());
  SetRate(rate);
}

// Sends a rate only if it differs from the last one sent for this window. ResetWindowPlayState
// sets that to 0, so a new playback does not inherit the old comparison.
void CReelnestDlg::SetRate(int rate) {
  if (!m_loggedIn) return;
  UpdateData(TRUE);
  PlayWindow& play = m_play[m_currentWindow];
  if (rate == play.lastRate) return;
  Replaycall_SetRate(PlayHandle(m_currentWindow), rate);
  play.lastRate = rate;
}

void CReelnestDlg::OnStep() {
  PlayWindow& play = m_play[m_currentWindow];
  play.stepping = TRUE;
  Replaycall_OneByOne(PlayHandle(m_currentWindow));
}

CString CReelnestDlg::SnapshotFolder(const CString& programFolder) { return programFolder + "Snap"; }

void CReelnestDlg::OnSnapshot() {
  // The result of creating the folder is not looked at, since the call also fails when the folder
  // already exists.
  const CString folder = SnapshotFolder(m_lang.GetProgramFolder());
  ::CreateDirectoryW(AfxWide(folder).c_str(), nullptr);
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  char name[64];
  // The year is cut to two digits, 2031 giving 31. Names are exact to the second, so two snapshots
  // within one second get the same name.
  std::snprintf(name, sizeof name, "\\PIC_%02d_%02d_%02d_%02d_%02d_%02d.bmp", now.wYear % 100, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  const CString path = folder + name;
  if (Replaycall_SnapBMP(PlayHandle(m_currentWindow), path) == RC_OK) Message(path);
}

void CReelnestDlg::OnSound() {
  PlayWindow& play = m_play[m_currentWindow];
  // Each window has its own flag, which starts as TRUE, so the first press turns its sound on.
  if (play.muted) {
    Replaycall_SetMute(PlayHandle(m_currentWindow), 0, 0);
    play.muted = FALSE;
    SetDlgItemText(IDC_SOUND, m_lang.GetText("#0022"));
  } else {
    Replaycall_SetMute(PlayHandle(m_currentWindow), 0, 1);
    play.muted = TRUE;
    SetDlgItemText(IDC_SOUND, m_lang.GetText("#0034"));
  }
}

void CReelnestDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  // Seeks only when the thumb is let go; the positions passed while dragging come with another
  // code and are not sent.
  if (bar && bar->GetSafeHwnd() == m_position.GetSafeHwnd() && code == TB_THUMBPOSITION) {
    PlayWindow& play = m_play[m_currentWindow];
    play.lastPosition = static_cast<int>(position);
    Replaycall_SetPlayPos(PlayHandle(m_currentWindow), play.lastPosition);
  }
  CDialog::OnHScroll(code, position, bar);
}

// Rebuilds the list for the chosen mode. By time the rows follow the order of the device box,
// which is what lets PlaySelected turn a row into a device number. Otherwise they are made again
// from m_records, each with its index as item data for TakeSelectedRecord.
void CReelnestDlg::SwitchQueryMode() {
  m_recordList.DeleteAllItems();
  for (int i = 0; i < kWindows; ++i) ClosePlayWindow(i, FALSE);
  // Deleting column 0 moves the next one into its place, and the call fails once none is left,
  // which ends the loop.
  while (m_recordList.DeleteColumn(0)) {
  }
  const BOOL byTime = IsDlgButtonChecked(IDC_BY_TIME);
  m_recordList.InsertColumn(0, m_lang.GetText("#0030"), LVCFMT_LEFT, 80);
  m_recordList.InsertColumn(1, m_lang.GetText(byTime ? "#0032" : "#0031"), LVCFMT_LEFT, 200);
  char number[16];
  if (byTime) {
    for (int i = 0; i < m_deviceBox.GetCount(); ++i) {
      std::snprintf(number, sizeof number, "%d", i + 1);
      CString name;
      m_deviceBox.GetLBText(i, name);
      const int row = m_recordList.InsertItem(i, number);
      m_recordList.SetItemText(row, 1, name);
    }
  } else {
    for (size_t i = 0; i < m_records.size(); ++i) {
      std::snprintf(number, sizeof number, "%d", static_cast<int>(i) + 1);
      const int row = m_recordList.InsertItem(static_cast<int>(i), number);
      m_recordList.SetItemText(row, 1, RecordFileName(m_records[i]).c_str());
      m_recordList.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
  }
  // Querying and downloading deal with listed recordings, which the by-time list does not show, so
  // their controls are disabled in that mode.
  for (int id : {IDC_QUERY, IDC_DOWNLOAD, IDC_DEVICE_LABEL, IDC_DEVICE_BOX}) GetDlgItem(id)->EnableWindow(!byTime);
}

void CReelnestDlg::OnByTime() { SwitchQueryMode(); }
