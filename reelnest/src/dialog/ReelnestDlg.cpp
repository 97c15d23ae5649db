// The dialog's construction, set-up, end, and the callbacks of the libraries, which copy what
// they are given and post it to the dialog: every control is touched on its own thread only.
#include "dialog/ReelnestDlg.h"

#include <cstdio>
#include <cstring>

#include "ReelnestIds.h"
#include "app/ReelSettings.h"

namespace {

// Copies an array handed to a callback into a heap vector that the caller owns, so that it can
// travel in a posted message. The length is in bytes: with entries of 36 bytes, 80 bytes give 2
// entries and the last 8 bytes are dropped.
template <class Entry>
std::vector<Entry>* CopyEntries(const void* entries, uint32_t length) {
  // A partial entry at the end is left out.
  auto* copy = new std::vector<Entry>(length / sizeof(Entry));
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!copy->empty()) std::memcpy(copy->data(), entries, copy->size() * sizeof(Entry));
  return copy;
}

// The longest the dialog's end waits for its background calls (a login may take 15 s): what
// still runs then uses nothing of the dialog and ends on its own.
constexpr DWORD kCallsEndWaitMs = 2000;

}  // namespace

// UM_PLAY_STATE and UM_DOWNLOAD_ENDED carry plain numbers. The other UM_ messages carry a heap
// object in LPARAM, which the handler has to take over.
BEGIN_MESSAGE_MAP(CReelnestDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_WM_PAINT()
  ON_WM_MOVE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_SEARCH, &CReelnestDlg::OnSearch)
  ON_BN_CLICKED(IDC_WEB_PAGE, &CReelnestDlg::OnWebPage)
  ON_BN_CLICKED(IDC_LOGIN, &CReelnestDlg::OnLoginButton)
  ON_BN_CLICKED(IDC_SET_NETWORK, &CReelnestDlg::OnSetNetwork)
  ON_BN_CLICKED(IDC_DHCP, &CReelnestDlg::OnDhcp)
  ON_BN_CLICKED(IDC_PLAYER, &CReelnestDlg::OnPlayer)
  ON_BN_CLICKED(IDC_QUERY, &CReelnestDlg::OnQuery)
  ON_BN_CLICKED(IDC_PLAY, &CReelnestDlg::OnPlay)
  ON_BN_CLICKED(IDC_PLAY_BY_TIME, &CReelnestDlg::OnPlayByTime)
  ON_BN_CLICKED(IDC_STOP, &CReelnestDlg::OnStop)
  ON_BN_CLICKED(IDC_STEP, &CReelnestDlg::OnStep)
  ON_BN_CLICKED(IDC_SNAPSHOT, &CReelnestDlg::OnSnapshot)
  ON_BN_CLICKED(IDC_FASTER, &CReelnestDlg::OnFaster)
  ON_BN_CLICKED(IDC_SLOWER, &CReelnestDlg::OnSlower)
  ON_BN_CLICKED(IDC_SOUND, &CReelnestDlg::OnSound)
  ON_BN_CLICKED(IDC_DOWNLOAD, &CReelnestDlg::OnDownload)
  ON_BN_CLICKED(IDC_BY_TIME, &CReelnestDlg::OnByTime)
  ON_BN_CLICKED(IDC_ONE_WINDOW, &CReelnestDlg::OnOneWindow)
  ON_BN_CLICKED(IDC_FOUR_WINDOWS, &CReelnestDlg::OnFourWindows)
  ON_NOTIFY(NM_CLICK, IDC_NVR_LIST, &CReelnestDlg::OnNvrListClick)
  ON_NOTIFY(NM_DBLCLK, IDC_NVR_LIST, &CReelnestDlg::OnNvrListDoubleClick)
  ON_NOTIFY(NM_CLICK, IDC_RECORD_LIST, &CReelnestDlg::OnRecordListClick)
  ON_NOTIFY(NM_RCLICK, IDC_RECORD_LIST, &CReelnestDlg::OnRecordListClick)
  ON_NOTIFY(NM_DBLCLK, IDC_RECORD_LIST, &CReelnestDlg::OnRecordListDoubleClick)
  ON_MESSAGE(UM_PLAY_STATE, &CReelnestDlg::OnPlayState)
  ON_MESSAGE(UM_DEVICE_LIST, &CReelnestDlg::OnDeviceList)
  ON_MESSAGE(UM_RECORD_LIST, &CReelnestDlg::OnRecordList)
  ON_MESSAGE(UM_DOWNLOAD_ENDED, &CReelnestDlg::OnDownloadEnded)
  ON_MESSAGE(UM_SEARCH_RESULT, &CReelnestDlg::OnSearchResult)
  ON_MESSAGE(UM_LOGIN_DONE, &CReelnestDlg::OnLoginDone)
  ON_MESSAGE(UM_PLAY_OPENED, &CReelnestDlg::OnPlayOpened)
  ON_MESSAGE(UM_DOWNLOAD_OPENED, &CReelnestDlg::OnDownloadOpened)
END_MESSAGE_MAP()

CReelnestDlg::CReelnestDlg(const CReelLang& lang, CWnd* parent) : CDialog(IDD_REELNEST, parent), m_lang(lang) {
  // Paired with Replaycall_Cleanup in the destructor, so the library is up before the window
  // exists and until after it is gone.
  Replaycall_Init();
  m_icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_REELNEST_ICON) : nullptr;
}

// The order matters: background calls are waited for first, then Replaycall is ended, and only
// then is the target's fate decided, because that last end can set the flag just as earlier closes
// and logouts can.
CReelnestDlg::~CReelnestDlg() {
  // Calls still under way use only copies and post to a window that is gone by now.
  m_calls.WaitAll(kCallsEndWaitMs);
  NoteReplaycallEnd(Replaycall_Cleanup());
  if (m_target->stillReached) {
    std::fprintf(stderr, "Reelnest: a callback of Replaycall may still run; what it reaches is left behind\n");
  } else {
    delete m_target;
  }
}

// Only ever sets the flag: a single timed-out end is enough for the destructor to keep the target,
// whatever later ends return.
void CReelnestDlg::NoteReplaycallEnd(int result) {
  if (result == RC_ERR_WAIT) m_target->stillReached = true;
}

BOOL CReelnestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The Replaycall callbacks post to this handle, so it is stored before any login or playback
  // installs them.
  m_target->window = GetSafeHwnd();
  if (m_icon) {
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
  }
  SetUpFields();
  SetUpLists();
  // No login exists yet, so this call only empties the device box.
  ListDevices();
  SetUpWindows();
  // A failed start of the LAN search is reported but does not close the dialog: the return value
  // of OnInitDialog only tells Windows whether to set the default focus.
  if (OpenScoutkit() == -1) {
    Message("err");
    return FALSE;
  }
  return TRUE;
}

void CReelnestDlg::SetUpFields() {
  SetDlgItemText(IDC_USER, "admin");
  SetDlgItemText(IDC_PASSWORD, reel_settings::DefaultPassword(static_cast<const char*>(m_lang.GetProgramFolder())).c_str());
  // Subclassing ties each member object to the control made from the dialog template, so it has to
  // come before the calls on these members below.
  m_deviceBox.SubclassDlgItem(IDC_DEVICE_BOX, this);
  m_typeBox.SubclassDlgItem(IDC_RECORD_TYPE, this);
  m_date.SubclassDlgItem(IDC_DATE, this);
  m_startTime.SubclassDlgItem(IDC_START_TIME, this);
  m_endTime.SubclassDlgItem(IDC_END_TIME, this);
  m_position.SubclassDlgItem(IDC_POSITION, this);
  m_date.SetFormat("yyyy-MM-dd");
  m_startTime.SetFormat("HH:mm:ss");
  m_endTime.SetFormat("HH:mm:ss");
  SYSTEMTIME today;
  ::GetLocalTime(&today);
  // The time range starts out as the whole current day, from 00:00:00 to 23:59:59.
  today.wHour = today.wMinute = today.wSecond = 0;
  today.wMilliseconds = 0;
  m_date.SetTime(&today);
  m_startTime.SetTime(&today);
  SYSTEMTIME end = today;
  end.wHour = 23;
  end.wMinute = end.wSecond = 59;
  m_endTime.SetTime(&end);
  m_position.SetRange(0, 100);
  m_position.SetTicFreq(1);
}

void CReelnestDlg::SetUpLists() {
  m_nvrList.SubclassDlgItem(IDC_NVR_LIST, this);
  m_nvrList.SetExtendedStyle(m_nvrList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_nvrList.InsertColumn(0, "No.", LVCFMT_LEFT, 40);
  m_nvrList.InsertColumn(1, "ip", LVCFMT_LEFT, 240);
  // Columns 2 to 7 get width 0, so a row can carry its network settings as cell text without
  // showing them.
  const char* hidden[] = {"port", "mask", "gateway", "dns", "id", "dhcp"};
  for (int i = 0; i < 6; ++i) m_nvrList.InsertColumn(2 + i, hidden[i], LVCFMT_LEFT, 0);

  m_recordList.SubclassDlgItem(IDC_RECORD_LIST, this);
  m_recordList.SetExtendedStyle(m_recordList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                                LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD);
  // These are the columns for recordings; SwitchQueryMode removes and rebuilds them after a login
  // or a change of mode.
  m_recordList.InsertColumn(0, m_lang.GetText("#0030"), LVCFMT_LEFT, 80);
  m_recordList.InsertColumn(1, m_lang.GetText("#0031"), LVCFMT_LEFT, 200);
}

void CReelnestDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) m_lang.TranslateWindow(this, TRUE);
}

// Cancel is what closes the dialog; OnOK is empty, so Enter does not end it.
void CReelnestDlg::OnCancel() { CDialog::OnCancel(); }

void CReelnestDlg::OnDestroy() {
  // Everything the libraries still do for the dialog ends before its windows go; results of
  // calls still under way find no window.
  EndLoginWork(FALSE);
  // Comes after EndLoginWork, because the playbacks and downloads closed there were opened with
  // this login.
  LogOut();
  // Tickets are counted up from 1, so 0 means that no login is under way, and a result handled
  // after this would match none and be logged out.
  m_loginTicket = 0;
  // The search callback posts to the dialog's window, so the search is closed while that window
  // still exists.
  CloseScoutkit();
  CDialog::OnDestroy();
}

void CReelnestDlg::Message(const char* text) { MessageBox(text, "", MB_OK); }

// Replaycall's callbacks reach the dialog's callback target, never the dialog itself.
int __stdcall CReelnestDlg::DevListCallBack(uint32_t, const void* entries, uint32_t length, void* user) {
  auto* target = static_cast<CallbackTarget*>(user);
  if (!target) return -1;
  std::printf("DevList Callback: dev count=%u u32Len=%u pUserData=%p\n", length / 36, length, user);
  auto* copy = CopyEntries<PlaybackDeviceEntry>(entries, length);
  // Once posted, the copy belongs to the message and OnDeviceList frees it. When the post fails,
  // for instance because the window is gone, nobody else would free it.
  if (!::PostMessageW(target->window, UM_DEVICE_LIST, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

// The counterpart of DevListCallBack for recordings: OnRecordList takes over the posted vector and
// frees it.
int __stdcall CReelnestDlg::RecListCallBack(uint32_t, const void* entries, uint32_t length, void* user) {
  auto* target = static_cast<CallbackTarget*>(user);
  if (!target) return -1;
  std::printf("RecList Callback: rec count=%u pUserData=%p\n", length / 188, user);
  auto* copy = CopyEntries<RecordFileEntry>(entries, length);
  if (!::PostMessageW(target->window, UM_RECORD_LIST, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

// Turns the end or failure of a playback into a message for the window that shows it; other states
// are ignored. The handle is looked up in the target's atomics because this does not run on the
// dialog's thread. Index and handle are both posted, so that OnPlayState can check again that the
// window has not moved on to another playback.
int __stdcall CReelnestDlg::PlayStateCallBack(uint32_t handle, int state, void* user) {
  auto* target = static_cast<CallbackTarget*>(user);
  if (!target) return -1;
  if (state != RC_STATE_FAILED && state != RC_STATE_ENDED) return 0;
  if (state == RC_STATE_ENDED) std::printf("playhandle=%u: play end.\n", handle);
  for (int i = 0; i < kWindows; ++i) {
    if (target->playHandles[i] == handle) {
      ::PostMessageW(target->window, UM_PLAY_STATE, static_cast<WPARAM>(i), static_cast<LPARAM>(handle));
      break;
    }
  }
  return 0;
}

// A download's callbacks reach its job, which writes on Replaycall's thread.
int __stdcall CReelnestDlg::DownloadCallBack(uint32_t handle, const void* data, uint32_t length, void* user) {
  // The user pointer is the job itself, so the bytes reach it directly without passing through the
  // message queue.
  auto* job = static_cast<DownloadJob*>(user);
  if (!job) return -1;
  // A length of 0 marks the end of the stream; it is still handed to the job below.
  if (length == 0) std::printf("u32Handle=%u Download end.\n", handle);
  job->Take(data, length);
  return 0;
}

// Unlike PlayStateCallBack this filters nothing: each state goes on to the job.
int __stdcall CReelnestDlg::DownloadStateCallBack(uint32_t, int state, void* user) {
  auto* job = static_cast<DownloadJob*>(user);
  if (!job) return -1;
  job->SetState(state);
  return 0;
}

// Here the user pointer is the dialog itself, not the callback target, so the search has to be
// closed before the dialog goes. A size below that of ScoutDeviceRecord is ignored, because the
// copy reads a whole record.
int __stdcall CReelnestDlg::ScoutResultCallBack(int, int size, ScoutDeviceRecord* record, void* user) {
  auto* dialog = static_cast<CReelnestDlg*>(user);
  if (!dialog || !record || size < static_cast<int>(sizeof(ScoutDeviceRecord))) return 0;
  auto* copy = new ScoutDeviceRecord(*record);
  if (!::PostMessageW(dialog->GetSafeHwnd(), UM_SEARCH_RESULT, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}
