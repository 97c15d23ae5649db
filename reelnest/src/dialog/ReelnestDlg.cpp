// The dialog's construction, set-up, end, and the callbacks of the libraries, which copy what
// they are given and post it to the dialog: every control is touched on its own thread only.
#include "dialog/ReelnestDlg.h"

#include <cstring>

#include "ReelnestIds.h"
#include "app/ReelSettings.h"

namespace {

template <class Entry>
std::vector<Entry>* CopyEntries(const void* entries, uint32_t length) {
  // A partial entry at the end is left out.
  auto* copy = new std::vector<Entry>(length / sizeof(Entry));
  if (!copy->empty()) std::memcpy(copy->data(), entries, copy->size() * sizeof(Entry));
  return copy;
}

struct DownloadPiece {
  uint32_t handle;
  std::string bytes;  // empty: the download ended
};

}  // namespace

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
  ON_MESSAGE(UM_DOWNLOAD_DATA, &CReelnestDlg::OnDownloadData)
  ON_MESSAGE(UM_SEARCH_RESULT, &CReelnestDlg::OnSearchResult)
END_MESSAGE_MAP()

CReelnestDlg::CReelnestDlg(const CReelLang& lang, CWnd* parent) : CDialog(IDD_REELNEST, parent), m_lang(lang) {
  Replaycall_Init();
  m_icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_REELNEST_ICON) : nullptr;
}

CReelnestDlg::~CReelnestDlg() { Replaycall_Cleanup(); }

BOOL CReelnestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_icon) {
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
  }
  SetUpFields();
  SetUpLists();
  ListDevices();
  SetUpWindows();
  if (OpenScoutkit() == -1) {
    Message("err");
    return FALSE;
  }
  return TRUE;
}

void CReelnestDlg::SetUpFields() {
  SetDlgItemText(IDC_USER, "admin");
  SetDlgItemText(IDC_PASSWORD, reel_settings::DefaultPassword(static_cast<const char*>(m_lang.GetProgramFolder())).c_str());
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
  const char* hidden[] = {"port", "mask", "gateway", "dns", "id", "dhcp"};
  for (int i = 0; i < 6; ++i) m_nvrList.InsertColumn(2 + i, hidden[i], LVCFMT_LEFT, 0);

  m_recordList.SubclassDlgItem(IDC_RECORD_LIST, this);
  m_recordList.SetExtendedStyle(m_recordList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                                LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD);
  m_recordList.InsertColumn(0, m_lang.GetText("#0030"), LVCFMT_LEFT, 80);
  m_recordList.InsertColumn(1, m_lang.GetText("#0031"), LVCFMT_LEFT, 200);
}

void CReelnestDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) m_lang.TranslateWindow(this, TRUE);
}

void CReelnestDlg::OnCancel() { CDialog::OnCancel(); }

void CReelnestDlg::OnDestroy() {
  // Everything the libraries still do for the dialog ends before its windows go.
  for (int i = 0; i < kWindows; ++i) {
    EndDownload(i, nullptr);
    const uint32_t handle = m_play[i].handle.exchange(0);
    if (handle) {
      Replaycall_Stop(handle);
      Replaycall_Close(handle);
    }
  }
  if (m_loginHandle) Replaycall_Logout(m_loginHandle);
  m_loginHandle = 0;
  m_loggedIn = FALSE;
  CloseScoutkit();
  CDialog::OnDestroy();
}

void CReelnestDlg::Message(const char* text) { MessageBox(text, "", MB_OK); }

int __stdcall CReelnestDlg::DevListCallBack(uint32_t, const void* entries, uint32_t length, void* user) {
  auto* dialog = static_cast<CReelnestDlg*>(user);
  if (!dialog) return -1;
  std::printf("DevList Callback: dev count=%u u32Len=%u pUserData=%p\n", length / 36, length, user);
  auto* copy = CopyEntries<PlaybackDeviceEntry>(entries, length);
  if (!::PostMessageW(dialog->GetSafeHwnd(), UM_DEVICE_LIST, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

int __stdcall CReelnestDlg::RecListCallBack(uint32_t, const void* entries, uint32_t length, void* user) {
  auto* dialog = static_cast<CReelnestDlg*>(user);
  if (!dialog) return -1;
  std::printf("RecList Callback: rec count=%u pUserData=%p\n", length / 188, user);
  auto* copy = CopyEntries<RecordFileEntry>(entries, length);
  if (!::PostMessageW(dialog->GetSafeHwnd(), UM_RECORD_LIST, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

int __stdcall CReelnestDlg::PlayStateCallBack(uint32_t handle, int state, void* user) {
  auto* dialog = static_cast<CReelnestDlg*>(user);
  if (!dialog) return -1;
  if (state != RC_STATE_FAILED && state != RC_STATE_ENDED) return 0;
  if (state == RC_STATE_ENDED) std::printf("playhandle=%u: play end.\n", handle);
  for (int i = 0; i < kWindows; ++i) {
    if (dialog->m_play[i].handle == handle) {
      ::PostMessageW(dialog->GetSafeHwnd(), UM_PLAY_STATE, static_cast<WPARAM>(i), static_cast<LPARAM>(handle));
      break;
    }
  }
  return 0;
}

int __stdcall CReelnestDlg::DownloadCallBack(uint32_t handle, const void* data, uint32_t length, void* user) {
  auto* dialog = static_cast<CReelnestDlg*>(user);
  if (!dialog) return -1;
  auto* piece = new DownloadPiece{handle, std::string(static_cast<const char*>(data), length)};
  if (!::PostMessageW(dialog->GetSafeHwnd(), UM_DOWNLOAD_DATA, 0, reinterpret_cast<LPARAM>(piece))) delete piece;
  return 0;
}

int __stdcall CReelnestDlg::ScoutResultCallBack(int, int size, ScoutDeviceRecord* record, void* user) {
  auto* dialog = static_cast<CReelnestDlg*>(user);
  if (!dialog || !record || size < static_cast<int>(sizeof(ScoutDeviceRecord))) return 0;
  auto* copy = new ScoutDeviceRecord(*record);
  if (!::PostMessageW(dialog->GetSafeHwnd(), UM_SEARCH_RESULT, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  return 0;
}

LRESULT CReelnestDlg::OnDownloadData(WPARAM, LPARAM data) {
  std::unique_ptr<DownloadPiece> piece(reinterpret_cast<DownloadPiece*>(data));
  for (int i = 0; i < kWindows; ++i) {
    DownloadSlot& slot = m_downloads[i];
    if (!slot.handle || slot.handle != piece->handle) continue;
    if (piece->bytes.empty()) {
      std::printf("u32Handle=%u Download end.\n", piece->handle);
      EndDownload(i, nullptr);
      return 0;
    }
    DWORD written = 0;
    if (!::WriteFile(slot.file, piece->bytes.data(), static_cast<DWORD>(piece->bytes.size()), &written, nullptr) ||
        written != piece->bytes.size()) {
      EndDownload(i, "Download failed!");
    }
    return 0;
  }
  return 0;
}
