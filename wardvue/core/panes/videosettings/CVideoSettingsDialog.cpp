/*
 * Hosts the settings pages in a tab control and keeps the one pair of video and encoder records
 * they share. A change of window or a reload runs LoadRecords, which queues a read, and Refresh,
 * which picks the tabs for the series. The read comes back as a posted message to OnRecordsLoaded,
 * which stores the records and has the pages show them. Pages edit the shared records and call
 * SendVideo or SendEncoder, which queue a copy for the device. m_loadedHandle is the gate: while
 * it is 0 nothing is sent.
 */
#include "panes/videosettings/CVideoSettingsDialog.h"

#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/ClientMessages.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/ptz/CPtzPane.h"
#include "panes/videosettings/CVideoBPage.h"
#include "panes/videosettings/CVideoColorPage.h"
#include "panes/videosettings/CVideoDisplayPage.h"
#include "panes/videosettings/CVideoEncodePage.h"
#include "panes/videosettings/CVideoOsdPage.h"
#include "panes/videosettings/CVideoQPage.h"
#include "res/panes_ids.h"
#include "settings/SystemSettings.h"

namespace {

// Records read for a window: lParam points at a LoadedRecords the handler takes over.
constexpr UINT kRecordsLoadedMessage = WM_APP + 0x1A;

// Travels from the queued read to OnRecordsLoaded. The window tells whether the result is still
// wanted, and the handle becomes the target of later sends.
struct LoadedRecords {
  CVideoPane* window;
  LoginHandle handle;
  tagCFG_VIDEO_ATTR_S video;
  tagCFG_ENC_ATTR_S encoder;
};

// A device record that only names a login: the settings calls read nothing else of it.
_stDEVINFO DeviceOfLogin(LoginHandle handle) {
  _stDEVINFO device{};
  device.loginHandle = handle;
  return device;
}

struct TabSet {
  int tabCount;
  UINT tabTexts[3];
  CVideoSettingsDialog::Page pages[3];
  int firstSlot;
};

// Tab sets by series; the slots of the pane's 15 are the set's first slot plus the tab index.
bool TabSetFor(char series, TabSet* set) {
  using P = CVideoSettingsDialog;
  switch (series) {
    // Series 0, which Refresh uses when no window is described, gets the H tabs.
    case 0: case 'H':
      *set = {3, {IDS_VS_TAB1, IDS_VS_TAB2, IDS_VS_TAB3}, {P::kColourPage, P::kEncodePage, P::kDisplayPage}, 0};
      return true;
    case 'B': case 'L': case 'M':
      *set = {2, {IDS_VS_TAB1, IDS_VS_TAB3, 0}, {P::kBPage, P::kOsdPage, P::kOsdPage}, 3};
      return true;
    case 'Q':
      *set = {2, {IDS_VS_TAB1, IDS_VS_TAB3, 0}, {P::kQPage, P::kOsdPage, P::kOsdPage}, 5};
      return true;
    case 'C':
      *set = {2, {IDS_VS_TAB1, IDS_VS_TAB2, 0}, {P::kColourPage, P::kEncodePage, P::kEncodePage}, 7};
      return true;
    default:
      // The set stays unfilled here, so callers test the result before they read it.
      return false;
  }
}

// The slots of a set lie one after another: H 0 to 2, B, L and M 3 and 4, Q 5 and 6, C 7 and 8.
// For Q the first slot is 5, so tab 1 is slot 6, the OSD page. A slot outside the nine gives
// kPageCount, which ShowSlot and GetShownPage treat as no page.
CVideoSettingsDialog::Page PageOfSlot(int slot) {
  using P = CVideoSettingsDialog;
  static const P::Page kSlots[9] = {P::kColourPage, P::kEncodePage, P::kDisplayPage,
                                    P::kBPage,      P::kOsdPage,    P::kQPage,
                                    P::kOsdPage,    P::kColourPage, P::kEncodePage};
  return (slot >= 0 && slot < 9) ? kSlots[slot] : P::kPageCount;
}

bool StoresDisplayWord(char series) {
  return series == 'B' || series == 'C' || series == 'L' || series == 'M' || series == 'Q';
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoSettingsDialog, CNewDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_CTLCOLOR()
  ON_WM_SHOWWINDOW()
  ON_COMMAND(IDC_VS_SAVE, &CVideoSettingsDialog::OnSave)
  ON_COMMAND(IDC_VS_RELOAD, &CVideoSettingsDialog::OnReload)
  ON_NOTIFY(TCN_SELCHANGE, IDC_VS_TABS, &CVideoSettingsDialog::OnTabChange)
  ON_MESSAGE(kRecordsLoadedMessage, &CVideoSettingsDialog::OnRecordsLoaded)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CVideoSettingsPage, CDialog)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CVideoSettingsPage::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) g_language.TranslateWindow(m_hWnd, FALSE);
}

CVideoSettingsDialog::CVideoSettingsDialog()
    : CNewDialog(IDD, nullptr), m_nullBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) {}

// Pages go before the dialog's window; the call queue, ending with the dialog, runs the calls
// queued so far (within its bound) before the records go.
CVideoSettingsDialog::~CVideoSettingsDialog() = default;

BOOL CVideoSettingsDialog::CreatePane(CWnd* parent) { return Create(IDD, parent); }

BOOL CVideoSettingsDialog::OnInitDialog() {
  CNewDialog::OnInitDialog();
  m_tabs.SubclassDlgItem(IDC_VS_TABS, this);
  if (m_ptzPane) m_current = m_ptzPane->GetCurrentPane();
  // The read comes back later as a message, so the pages made by Refresh first show the records as
  // they are and are filled by OnRecordsLoaded.
  LoadRecords();
  Refresh();
  return TRUE;
}

void CVideoSettingsDialog::SetCurrentWindow(CVideoPane* pane) {
  if (pane != m_current) {
    // Another device's values never stand in the pages of this one, not even until its own
    // records arrive.
    m_video = tagCFG_VIDEO_ATTR_S{};
    m_encoder = tagCFG_ENC_ATTR_S{};
  }
  m_current = pane;
  LoadRecords();
  Refresh();
}

void CVideoSettingsDialog::LoadRecords() {
  PtzWindowFacts facts;
  // Until a new read arrives nothing is sent anywhere.
  m_loadedHandle = 0;
  m_loadedFor = m_current;
  if (!CurrentFacts(&facts) || !facts.holdsDevice || facts.handle == 0) return;
  const LoginHandle handle = facts.handle;
  CVideoPane* window = m_current;
  HWND target = m_hWnd;
  m_calls.Post([handle, window, target] {
    auto* loaded = new LoadedRecords{window, handle, {}, {}};
    _stDEVINFO device = DeviceOfLogin(handle);
    if (CPublicSet::GetVideoInfo(&loaded->video, &device)) {
      // Brings mode into the 0 to 2 range of the white balance list: 4 becomes 2 and 3 becomes 0.
      if (loaded->video.mode == 4) loaded->video.mode = 2;
      if (loaded->video.mode == 3) loaded->video.mode = 0;
    }
    CPublicSet::GetVideoEncInfo(&loaded->encoder, &device);
    // A posted record belongs to the handler; when posting fails no handler will run for it, so it
    // is deleted here.
    if (!::PostMessageW(target, kRecordsLoadedMessage, 0, PointerParam(loaded))) delete loaded;
  });
}

LRESULT CVideoSettingsDialog::OnRecordsLoaded(WPARAM, LPARAM lParam) {
  std::unique_ptr<LoadedRecords> loaded(ParamPointer<LoadedRecords>(lParam));
  // A read for a window that is no longer current is dropped.
  if (!loaded || loaded->window != m_current) return 0;
  m_video = loaded->video;
  m_encoder = loaded->encoder;
  m_loadedHandle = loaded->handle;
  m_loadedFor = loaded->window;
  for (auto& page : m_pages) {
    if (page && page->m_hWnd) page->ShowValues();
  }
  return 0;
}

void CVideoSettingsDialog::SendVideo(int colour, int image) {
  // Blocks sending between a change of window and the arrival of its records, when the handle is
  // 0, so that no device gets another's values.
  if (m_loadedHandle == 0 || m_loadedFor != m_current) return;
  const LoginHandle handle = m_loadedHandle;
  // The queued call gets its own copy, so later edits on the pages do not alter it. Inside the
  // lambda that copy is const, hence the second, writable one.
  const tagCFG_VIDEO_ATTR_S video = m_video;
  m_calls.Post([handle, video, colour, image] {
    tagCFG_VIDEO_ATTR_S record = video;
    _stDEVINFO device = DeviceOfLogin(handle);
    CPublicSet::SetVideoInfo(&record, &device, colour, image);
  });
}

void CVideoSettingsDialog::SendEncoder() {
  if (m_loadedHandle == 0 || m_loadedFor != m_current) return;
  const LoginHandle handle = m_loadedHandle;
  const tagCFG_ENC_ATTR_S encoder = m_encoder;
  m_calls.Post([handle, encoder] {
    tagCFG_ENC_ATTR_S record = encoder;
    _stDEVINFO device = DeviceOfLogin(handle);
    CPublicSet::SetVideoEncInfo(&record, &device);
  });
}

void CVideoSettingsDialog::Refresh() {
  PtzWindowFacts facts;
  m_series = CurrentFacts(&facts) ? facts.series : 0;
  ShowPagesForSeries(m_series);
}

CVideoSettingsPage* CVideoSettingsDialog::EnsurePage(Page page) {
  if (m_pages[page]) return m_pages[page].get();
  std::unique_ptr<CVideoSettingsPage> made;
  switch (page) {
    case kColourPage: made.reset(new CVideoColorPage(this)); break;
    case kOsdPage: made.reset(new CVideoOsdPage(this)); break;
    case kQPage: made.reset(new CVideoQPage(this)); break;
    case kBPage: made.reset(new CVideoBPage(this)); break;
    case kEncodePage: made.reset(new CVideoEncodePage(this)); break;
    case kDisplayPage: made.reset(new CVideoDisplayPage(this)); break;
    default: return nullptr;
  }
  // Create runs the page's OnInitDialog, and so its ShowValues, before the page is in m_pages. A
  // page that fails to be created is destroyed and tried again at the next call.
  if (!made->Create(made->m_nIDHelp, &m_tabs)) return nullptr;
  CRect client;
  m_tabs.GetClientRect(&client);
  made->SetWindowPos(nullptr, 0, 22, client.Width(), client.Height() - 22,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  m_pages[page] = std::move(made);
  return m_pages[page].get();
}

void CVideoSettingsDialog::ShowPagesForSeries(char series) {
  TabSet set;
  // An unlisted series or a missing tab control leaves the former tabs and pages.
  if (!TabSetFor(series, &set) || !m_tabs.m_hWnd) return;
  m_tabs.DeleteAllItems();
  for (int i = 0; i < set.tabCount; ++i) {
    m_tabs.InsertItem(i, LoadTranslatedString(set.tabTexts[i]));
  }
  for (int i = 0; i < set.tabCount; ++i) {
    const bool existed = m_pages[set.pages[i]] != nullptr;
    CVideoSettingsPage* page = EnsurePage(set.pages[i]);
    if (page && existed) page->ShowValues();
  }
  m_tabSeries = series;
  m_firstSlot = set.firstSlot;
  m_slotCount = set.tabCount;
  // The selected tab is kept if the new set has it: tab 1 stays when H gives way to Q, tab 2 falls
  // back to 0.
  if (m_tab >= set.tabCount) m_tab = 0;
  // SetCurSel sends no TCN_SELCHANGE, so the page has to be switched by the call after it.
  m_tabs.SetCurSel(m_tab);
  ShowSlot(m_firstSlot + m_tab);
}

void CVideoSettingsDialog::ShowSlot(int slot) {
  const Page shown = PageOfSlot(slot);
  for (int i = 0; i < kPageCount; ++i) {
    if (m_pages[i] && m_pages[i]->m_hWnd && i != shown) m_pages[i]->ShowWindow(SW_HIDE);
  }
  if (shown < kPageCount && m_pages[shown] && m_pages[shown]->m_hWnd) {
    m_pages[shown]->ShowWindow(SW_SHOW);
  }
}

void CVideoSettingsDialog::OnTabChange(NMHDR*, LRESULT* result) {
  m_tab = m_tabs.GetCurSel();
  if (m_tab < 0) m_tab = 0;
  ShowSlot(m_firstSlot + m_tab);
  *result = 0;
}

int CVideoSettingsDialog::GetTabCount() const { return m_tabs.m_hWnd ? m_tabs.GetItemCount() : 0; }

int CVideoSettingsDialog::GetCurrentTab() const { return m_tab; }

void CVideoSettingsDialog::SelectTab(int index) {
  if (index < 0 || index >= m_slotCount) return;
  m_tab = index;
  m_tabs.SetCurSel(index);
  ShowSlot(m_firstSlot + index);
}

CVideoSettingsPage* CVideoSettingsDialog::GetShownPage() const {
  const Page shown = PageOfSlot(m_firstSlot + m_tab);
  return shown < kPageCount ? m_pages[shown].get() : nullptr;
}

void CVideoSettingsDialog::SaveDisplayWord() {
  // Only the word page 397 showed for this very window is stored, never another device's boxes.
  auto* osd = static_cast<CVideoOsdPage*>(m_pages[kOsdPage].get());
  if (!osd || !osd->m_hWnd || osd->ShownFor() != m_current || !m_current) return;
  // The tabs have to be those of the current series, as ShowPagesForSeries leaves older ones
  // standing for a series it does not list.
  if (m_tabSeries != m_series || m_series == 0) return;
  TabSet set;
  if (!TabSetFor(m_series, &set)) return;
  bool osdInSet = false;
  // The H and C sets have no OSD page, so one left over from another device stores nothing.
  for (int i = 0; i < set.tabCount; ++i) osdInSet = osdInSet || set.pages[i] == kOsdPage;
  if (!osdInSet) return;
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts) || !StoresDisplayWord(facts.series) || facts.alias.IsEmpty()) return;
  // A 32-bit number has at most ten digits, so 16 characters hold it with its terminator.
  char word[16];
  wsprintfA(word, "%u", osd->DisplayWord());
  const CString path = g_baseFolder + "\\Msg_db\\device.db";
  CPublicSet::UpdateSetValue(facts.alias, "video_para", word, path, 0);
}

void CVideoSettingsDialog::OnSave() { SaveDisplayWord(); }

void CVideoSettingsDialog::OnReload() {
  if (m_ptzPane && m_ptzPane->GetCurrentPane()) m_current = m_ptzPane->GetCurrentPane();
  LoadRecords();
  Refresh();
}

// Once the queue is idle its results are already posted; only this message is taken out and
// handled now, so a read that is still wanted is in place when the method returns.
void CVideoSettingsDialog::WaitForDeviceCalls() {
  m_calls.WaitIdle();
  MSG msg;
  while (::PeekMessageW(&msg, m_hWnd, kRecordsLoadedMessage, kRecordsLoadedMessage, PM_REMOVE)) {
    ::DispatchMessageW(&msg);
  }
}

HBRUSH CVideoSettingsDialog::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  // Edit fields and lists keep the default background; the other controls get transparent text and
  // the null brush, so what lies behind them shows through.
  if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) {
    return CNewDialog::OnCtlColor(dc, window, ctlColor);
  }
  dc->SetBkMode(TRANSPARENT);
  return m_nullBrush;
}

void CVideoSettingsDialog::OnShowWindow(BOOL show, UINT status) {
  CNewDialog::OnShowWindow(show, status);
  if (show) g_language.TranslateWindow(m_hWnd, FALSE);
}
