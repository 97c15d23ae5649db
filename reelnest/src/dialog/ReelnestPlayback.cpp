// Login, device and record lists, playing, downloading and the playback commands.
#include <cstring>

#include "ReelnestIds.h"
#include "dialog/ReelnestDlg.h"
#include "logic/RecordQueryForm.h"
#include "mfc/core/TextEdge.h"

BOOL CReelnestDlg::Login(const char* address, unsigned short port, const char* user, const char* password) {
  if (m_loginHandle) Replaycall_Logout(m_loginHandle);
  m_loginHandle = 0;
  uint32_t handle = 0;
  if (Replaycall_Login(&handle, address, port, user, password, nullptr) != RC_OK) {
    m_loggedIn = FALSE;
    SetDlgItemText(IDC_LOGIN_STATUS, "");
    return FALSE;
  }
  m_loginHandle = handle;
  m_loggedIn = TRUE;
  ListDevices();
  SwitchQueryMode();
  SetDlgItemText(IDC_LOGIN_STATUS, m_lang.GetText("#0033") + address);
  return TRUE;
}

void CReelnestDlg::ListDevices() {
  m_deviceBox.ResetContent();
  if (!m_loginHandle) return;
  Replaycall_SetConnectTimeout(m_loginHandle, 5);
  Replaycall_SetDevListCallBack(m_loginHandle, &CReelnestDlg::DevListCallBack, this);
  Replaycall_SetRecListCallBack(m_loginHandle, &CReelnestDlg::RecListCallBack, this);
  Replaycall_GetDevList(m_loginHandle);
}

LRESULT CReelnestDlg::OnDeviceList(WPARAM, LPARAM entries) {
  std::unique_ptr<std::vector<PlaybackDeviceEntry>> list(reinterpret_cast<std::vector<PlaybackDeviceEntry>*>(entries));
  for (const PlaybackDeviceEntry& entry : *list) {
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
    m_recordList.SetItemData(row, static_cast<DWORD_PTR>(m_records.size()));
    m_records.push_back((*list)[i]);
  }
  return 0;
}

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

void CReelnestDlg::QueryRecords() {
  m_records.clear();
  m_recordList.DeleteAllItems();
  if (!m_loggedIn) {
    Message("connect failed!");
    return;
  }
  QueryFields fields;
  fields.deviceIndex = m_deviceBox.GetCurSel() + 1;
  CString name;
  m_deviceBox.GetWindowText(name);
  fields.deviceName = static_cast<const char*>(name);
  FillQueryFields(fields);
  const RecordQuery query = MakeRecordQuery(fields);
  Replaycall_Query(m_loginHandle, &query);
}

void CReelnestDlg::OnQuery() { QueryRecords(); }

int CReelnestDlg::FirstSelectedRecordRow() const {
  return const_cast<CListCtrl&>(m_recordList).GetNextItem(-1, LVNI_SELECTED);
}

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

void CReelnestDlg::OnPlayByTime() {
  if (!m_loggedIn) {
    Message("未连接！");
    return;
  }
  PlaySelected(TRUE);
}

void CReelnestDlg::OnRecordListClick(NMHDR*, LRESULT* result) {
  TakeSelectedRecord();
  *result = 0;
}

void CReelnestDlg::OnRecordListDoubleClick(NMHDR*, LRESULT* result) {
  OnPlay();
  *result = 0;
}

void CReelnestDlg::ResetWindowPlayState(int index) {
  m_play[index].stepping = FALSE;
  m_play[index].lastRate = 0;
  m_play[index].lastPosition = 0;
  m_position.SetPos(0);
}

void CReelnestDlg::PlaySelected(BOOL byTime) {
  CColorStatic* window = NextFreeWindow();
  if (!window) return;
  const int index = m_currentWindow;
  PlayWindow& play = m_play[index];
  if (const uint32_t old = play.handle.exchange(0)) {
    Replaycall_Close(old);
    ResetWindowPlayState(index);
  }
  uint32_t handle = 0;
  int result;
  if (!byTime) {
    if (m_selectedRecord < 0 || static_cast<size_t>(m_selectedRecord) >= m_records.size()) {
      window->m_state = 0;
      return;
    }
    const RecordFileEntry& record = m_records[static_cast<size_t>(m_selectedRecord)];
    const std::string path(record.path, strnlen(record.path, sizeof record.path));
    result = Replaycall_OpenByName(&handle, m_loginHandle, RC_OPEN_PLAY, window->GetSafeHwnd(), path.c_str(),
                                   static_cast<int>(path.size()));
    AfxCopyUtf8(window->m_text, sizeof window->m_text, path.c_str());
  } else {
    const int row = m_recordList.GetSelectionMark();
    if (row < 0) {
      window->m_state = 0;
      return;
    }
    QueryFields fields;
    fields.deviceIndex = row + 1;
    fields.deviceName = static_cast<const char*>(m_recordList.GetItemText(row, 1));
    FillQueryFields(fields);
    const RecordQuery query = MakeRecordQuery(fields);
    result = Replaycall_OpenByTime(&handle, m_loginHandle, RC_OPEN_PLAY, window->GetSafeHwnd(), &query);
    const CString caption = m_lang.GetText("#0032") + ":" + fields.deviceName.c_str();
    AfxCopyUtf8(window->m_text, sizeof window->m_text, caption);
  }
  if (result != RC_OK) {
    window->m_state = 0;
    return;
  }
  play.handle = handle;
  Replaycall_SetStateCallBack(handle, &CReelnestDlg::PlayStateCallBack, this);
  Replaycall_Play(handle);
  ResetWindowPlayState(index);
  SelectWindow(window);
  SetTimer(6, 1000, nullptr);
}

LRESULT CReelnestDlg::OnPlayState(WPARAM index, LPARAM handle) {
  if (index >= static_cast<WPARAM>(kWindows)) return 0;
  // A state of a playback the window no longer shows is old news.
  if (m_play[index].handle != static_cast<uint32_t>(handle)) return 0;
  ClosePlayWindow(static_cast<int>(index), TRUE);
  return 0;
}

void CReelnestDlg::ClosePlayWindow(int index, BOOL alreadyStopped) {
  if (!m_loggedIn || index < 0 || index >= kWindows) return;
  const uint32_t handle = m_play[index].handle.exchange(0);
  if (handle) {
    if (!alreadyStopped) Replaycall_Stop(handle);
    Replaycall_Close(handle);
  }
  m_windows[index].m_state = 0;
  for (CColorStatic& window : m_windows) window.Invalidate();
  ResetWindowPlayState(index);
}

void CReelnestDlg::OnStop() { ClosePlayWindow(m_currentWindow, FALSE); }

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

void CReelnestDlg::SetRate(int rate) {
  if (!m_loggedIn) return;
  UpdateData(TRUE);
  PlayWindow& play = m_play[m_currentWindow];
  if (rate == play.lastRate) return;
  Replaycall_SetRate(play.handle, rate);
  play.lastRate = rate;
}

void CReelnestDlg::OnStep() {
  PlayWindow& play = m_play[m_currentWindow];
  play.stepping = TRUE;
  Replaycall_OneByOne(play.handle);
}

CString CReelnestDlg::SnapshotFolder(const CString& programFolder) { return programFolder + "Snap"; }

void CReelnestDlg::OnSnapshot() {
  const CString folder = SnapshotFolder(m_lang.GetProgramFolder());
  ::CreateDirectoryW(AfxWide(folder).c_str(), nullptr);
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  char name[64];
  std::snprintf(name, sizeof name, "\\PIC_%02d_%02d_%02d_%02d_%02d_%02d.bmp", now.wYear % 100, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  const CString path = folder + name;
  if (Replaycall_SnapBMP(m_play[m_currentWindow].handle, path) == RC_OK) Message(path);
}

void CReelnestDlg::OnSound() {
  PlayWindow& play = m_play[m_currentWindow];
  if (play.muted) {
    Replaycall_SetMute(play.handle, 0, 0);
    play.muted = FALSE;
    SetDlgItemText(IDC_SOUND, m_lang.GetText("#0022"));
  } else {
    Replaycall_SetMute(play.handle, 0, 1);
    play.muted = TRUE;
    SetDlgItemText(IDC_SOUND, m_lang.GetText("#0034"));
  }
}

void CReelnestDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (bar && bar->GetSafeHwnd() == m_position.GetSafeHwnd() && code == TB_THUMBPOSITION) {
    PlayWindow& play = m_play[m_currentWindow];
    play.lastPosition = static_cast<int>(position);
    Replaycall_SetPlayPos(play.handle, play.lastPosition);
  }
  CDialog::OnHScroll(code, position, bar);
}

void CReelnestDlg::OnDownload() {
  TakeSelectedRecord();
  Download();
}

void CReelnestDlg::Download() {
  if (m_selectedRecord < 0 || static_cast<size_t>(m_selectedRecord) >= m_records.size() ||
      FirstSelectedRecordRow() < 0) {
    Message("No video files!");
    return;
  }
  DownloadSlot& slot = m_downloads[m_currentWindow];
  if (slot.handle) {
    Message("A download is running in this window!");
    return;
  }
  CFileDialog dialog(FALSE, "h264", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Record file (*.h264)|*.h264|All file (*.*)|*.*||", this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  std::printf("%s\n", static_cast<const char*>(path));
  HANDLE file = ::CreateFileW(AfxWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Message("Cannot create the file!");
    return;
  }
  slot.file = file;
  slot.path = path;
  const RecordFileEntry& record = m_records[static_cast<size_t>(m_selectedRecord)];
  const std::string source(record.path, strnlen(record.path, sizeof record.path));
  uint32_t handle = 0;
  if (Replaycall_OpenByName(&handle, m_loginHandle, RC_OPEN_DOWNLOAD, nullptr, source.c_str(),
                            static_cast<int>(source.size())) != RC_OK) {
    EndDownload(m_currentWindow, "Download failed!");
    return;
  }
  slot.handle = handle;
  Replaycall_SetDownLoadCallBack(handle, &CReelnestDlg::DownloadCallBack, this);
}

void CReelnestDlg::EndDownload(int index, const char* failure) {
  DownloadSlot& slot = m_downloads[index];
  if (slot.handle) Replaycall_Close(slot.handle);
  slot.handle = 0;
  if (slot.file != INVALID_HANDLE_VALUE) ::CloseHandle(slot.file);
  slot.file = INVALID_HANDLE_VALUE;
  // A failed download leaves no file that looks like a recording.
  if (failure) {
    ::DeleteFileW(AfxWide(slot.path).c_str());
    Message(failure);
  }
  slot.path.Empty();
}

void CReelnestDlg::SwitchQueryMode() {
  m_recordList.DeleteAllItems();
  for (int i = 0; i < kWindows; ++i) ClosePlayWindow(i, FALSE);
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
  for (int id : {IDC_QUERY, IDC_DOWNLOAD, IDC_DEVICE_LABEL, IDC_DEVICE_BOX}) GetDlgItem(id)->EnableWindow(!byTime);
}

void CReelnestDlg::OnByTime() { SwitchQueryMode(); }
