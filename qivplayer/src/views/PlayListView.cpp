/*
 * Collects the record files under the chosen folder into a tree and has the wall play what is
 * picked there. A refresh walks the folder on a thread of its own that posts batches of records to
 * the window, whereas a search walks it directly on the user-interface thread. Both end in
 * AddFoundFile, which fills the tree together with the per-device lists or, when g_byFile is set,
 * the flat file list. Those lists are touched only on the user-interface thread and so need no
 * lock. m_busy must be set before StartScan and is cleared by OnScanDone; until then new refreshes
 * and searches are turned down.
 */
#include "views/PlayListView.h"


#include <cstring>
#include <ctime>

#include "app/FolderChooser.h"
#include "app/MainFrame.h"
#include "app/PlayerGlobals.h"
#include "app/PlayerLang.h"
#include "res/Resource.h"
#include "seams/LibraryMessageBox.h"
#include "thread/ThreadStart.h"
#include "views/PlayCtrlView.h"
#include "views/QivPlayerView.h"

IMPLEMENT_DYNCREATE(CPlayListView, CFormView)

BEGIN_MESSAGE_MAP(CPlayListView, CFormView)
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONUP()
  ON_BN_CLICKED(IDC_LIST_REFRESH, &CPlayListView::OnRefreshClicked)
  ON_BN_CLICKED(IDC_LIST_SEARCH, &CPlayListView::OnSearchClicked)
  ON_BN_CLICKED(IDC_LIST_BY_CHANNEL, &CPlayListView::OnByChannel)
  ON_BN_CLICKED(IDC_LIST_BY_FILE, &CPlayListView::OnByFile)
  ON_CBN_SELCHANGE(IDC_LIST_FOLDER, &CPlayListView::OnFolderChanged)
  ON_NOTIFY(NM_DBLCLK, IDC_LIST_TREE, &CPlayListView::OnTreeDoubleClick)
  ON_NOTIFY(TVN_BEGINDRAGW, IDC_LIST_TREE, &CPlayListView::OnTreeBeginDrag)
  ON_NOTIFY(TVN_BEGINDRAGA, IDC_LIST_TREE, &CPlayListView::OnTreeBeginDrag)
  ON_MESSAGE(WM_SCAN_FOUND, &CPlayListView::OnScanFound)
  ON_MESSAGE(WM_SCAN_DONE, &CPlayListView::OnScanDone)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kBackground = RGB(30, 30, 30);

struct LabelText {
  int id;
  const char* key;
};

constexpr LabelText kLabels[] = {
    {IDC_LIST_FOLDER_LABEL, "#0011"}, {IDC_LIST_DEVICE_LABEL, "#0012"},
    {IDC_LIST_FROM_LABEL, "#0013"},   {IDC_LIST_TO_LABEL, "#0014"},
    {IDC_LIST_SEARCH, "#0015"},       {IDC_LIST_BY_CHANNEL, "#0016"},
    {IDC_LIST_BY_FILE, "#0017"},      {IDC_LIST_REFRESH, "#0018"},
};

}  // namespace

// The global mode starts as "by channel", the same choice that OnInitialUpdate checks in the radio
// buttons. The brush is a member because OnCtlColor hands out its handle, which must stay valid
// for as long as the controls are painted.
CPlayListView::CPlayListView() : CFormView(IDD_PLAYLIST) {
  g_byFile = 0;
  m_background.CreateSolidBrush(kBackground);
}

// Does nothing when OnDestroy has already ended the thread, since no handle is left then.
CPlayListView::~CPlayListView() { EndScanThread(); }

void CPlayListView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_LIST_FOLDER, m_folders);
  DDX_Control(dx, IDC_LIST_FROM, m_from);
  DDX_Control(dx, IDC_LIST_TO, m_to);
  DDX_Control(dx, IDC_LIST_TREE, m_tree);
  DDX_Control(dx, IDC_LIST_REFRESH, m_refresh);
  DDX_Control(dx, IDC_LIST_SEARCH, m_search);
}

void CPlayListView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_refresh.SetBitmaps(IDB_REFRESH, IDB_REFRESH_DOWN, IDB_REFRESH_HOVER, 0);
  m_search.SetFillColor(RGB(100, 100, 150));
  m_search.SetTextColor(RGB(255, 255, 255));
  // LoadFolderSetting always leaves at least the "..." entry behind, so a later run finds the box
  // filled and adds nothing twice.
  if (m_folders.GetCount() == 0) LoadFolderSetting();
  // m_busy is set before the start because StartScan may call OnScanDone itself, which clears it.
  // Set afterwards, it would stay at 1 with no scan running.
  if (!m_busy) {
    m_busy = 1;
    StartScan();
  }
  CheckRadioButton(IDC_LIST_BY_CHANNEL, IDC_LIST_BY_FILE, IDC_LIST_BY_CHANNEL);
  m_from.SetFormat("yyyy-MM-dd HH:mm:ss");
  m_to.SetFormat("yyyy-MM-dd HH:mm:ss");
  for (const LabelText& label : kLabels) SetDlgItemText(label.id, g_playerLang.GetText(label.key));
  // A new document runs this again: the tips are made once.
  if (!m_tips.m_hWnd && m_tips.Create(this)) {
    m_tips.Activate(TRUE);
    m_tips.AddTool(&m_search, g_playerLang.GetText("#0015"));
    m_tips.AddTool(&m_refresh, g_playerLang.GetText("#0018"));
  }
  LayoutControls();
}

void CPlayListView::LoadFolderSetting() {
  const CString folder = g_playerLang.ReadValue("PlayPath", "Path");
  if (!folder.IsEmpty()) {
    m_recordFolder = folder;
    m_folders.InsertString(0, folder);
    m_folders.SetCurSel(0);
  }
  // Position -1 appends, so "..." comes last. OnFolderChanged takes this entry as the command to
  // choose a folder; without a saved folder it is the only one and nothing is selected.
  m_folders.InsertString(-1, "...");
}

// Works on the template's controls, which exist before they are bound at the first update.
void CPlayListView::LayoutControls() {
  CWnd* tree = GetDlgItem(IDC_LIST_TREE);
  CWnd* refreshButton = GetDlgItem(IDC_LIST_REFRESH);
  if (!tree || !refreshButton) return;
  CRect client;
  GetClientRect(&client);
  CRect refresh;
  refreshButton->GetWindowRect(&refresh);
  ScreenToClient(&refresh);
  CRect treeRect;
  tree->GetWindowRect(&treeRect);
  ScreenToClient(&treeRect);

  const int radioWidth = client.Width() - refresh.Width() - 40;
  if (CWnd* byChannel = GetDlgItem(IDC_LIST_BY_CHANNEL)) {
    byChannel->MoveWindow(client.left + 10, refresh.top - 40, radioWidth, 20);
  }
  if (CWnd* byFile = GetDlgItem(IDC_LIST_BY_FILE)) {
    byFile->MoveWindow(client.left + 10, refresh.top - 20, radioWidth, 20);
  }
  // The Refresh button sits at the bottom edge and the tree ends 2 pixels above it, keeping its
  // own top, left and width: with a client height of 600 and a button 24 high, the button starts
  // at 576 and the tree ends at 574.
  const int refreshTop = client.bottom - refresh.Height();
  tree->MoveWindow(treeRect.left, treeRect.top, treeRect.Width(),
                   refreshTop - 2 - treeRect.top);
  refreshButton->MoveWindow(treeRect.right - refresh.Width(), refreshTop, refresh.Width(),
                       refresh.Height());

  if (g_playerLang.GetLanguage() != CPlayerLang::kEnglish) return;
  // English labels are longer: the labels widen, the boxes keep their right edges.
  auto widen = [this](int id, int width, bool keepLeft) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The width is set from a fixed edge and not added to the old one, so running this at every
    // size change gives the same result: a box from 80 to 200 with a width of 140 starts at 60,
    // and still does the next time.
    if (keepLeft) {
      rect.right = rect.left + width;
    } else {
      rect.left = rect.right - width;
    }
    control->MoveWindow(&rect);
  };
  widen(IDC_LIST_FOLDER_LABEL, 60, true);
  widen(IDC_LIST_FOLDER, 140, false);
  widen(IDC_LIST_DEVICE_LABEL, 75, true);
  widen(IDC_LIST_DEVICE, 120, false);
}

void CPlayListView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  if (cx > 0 && cy > 0 && GetDlgItem(IDC_LIST_REFRESH)) LayoutControls();
}

HBRUSH CPlayListView::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  // Edit fields and list boxes keep the standard colours; the other controls get the dark
  // background, with white text on the labels.
  if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) {
    return CFormView::OnCtlColor(dc, window, ctlColor);
  }
  if (ctlColor == CTLCOLOR_STATIC) {
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
  }
  return static_cast<HBRUSH>(m_background.GetSafeHandle());
}

BOOL CPlayListView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, kBackground);
  return TRUE;
}

BOOL CPlayListView::PreTranslateMessage(MSG* msg) {
  if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
  // Enter starts a search from any control of this view. It is swallowed even while a scan runs,
  // so the form's dialog handling never gets it.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    if (!m_busy) Search();
    return TRUE;
  }
  return CFormView::PreTranslateMessage(msg);
}

// --- Folder setting -------------------------------------------------------------------------------

void CPlayListView::SaveFolderSetting() { g_playerLang.WriteValue("PlayPath", "Path", m_recordFolder); }

// --- Scanning -------------------------------------------------------------------------------------

namespace {

// All that a scan thread needs, held by value or shared, so it never reaches into the view. The
// cancel flag is shared with the view and lives until the later of the two lets it go.
struct ScanOrder {
  std::string folder;
  HWND view;
  std::shared_ptr<std::atomic<bool>> cancel;
};

using FoundBatch = std::vector<record_scan::FoundRecord>;
// Records travel in groups to keep the number of posted messages low: 150 records arrive as two
// batches of 64 and a last one of 22.
constexpr size_t kBatchSize = 64;

// Takes the batch over, so the caller must not touch it afterwards. Once posted it belongs to
// OnScanFound, which deletes it; an empty batch, or one that cannot be posted because the window
// is gone, is deleted here.
void PostBatch(HWND view, FoundBatch* batch) {
  if (batch->empty() || !::PostMessageA(view, CPlayListView::WM_SCAN_FOUND, 0,
                                        reinterpret_cast<LPARAM>(batch))) {
    delete batch;
  }
}

void ScanThread(const ScanOrder& order) {
  auto* batch = new FoundBatch;
  record_scan::Walk(
      order.folder,
      [](const std::string& name, const std::string&) { return record_scan::AcceptedByRefresh(name); },
      [&](const record_scan::FoundRecord& record) {
        batch->push_back(record);
        if (batch->size() < kBatchSize) return;
        PostBatch(order.view, batch);
        // The full batch now belongs to the window, so collecting goes on in a new one.
        batch = new FoundBatch;
      },
      order.cancel.get());
  // Sends the unfinished rest before the done notice. Messages posted by one thread to one window
  // keep their order, so the lists are complete when OnScanDone runs.
  PostBatch(order.view, batch);
  ::PostMessageA(order.view, CPlayListView::WM_SCAN_DONE, 0, 0);
}

}  // namespace

// The caller sets m_busy first. The earlier thread is ended before anything else, because the view
// has room for one thread handle and one cancel flag.
void CPlayListView::StartScan() {
  EndScanThread();
  if (CWnd* search = GetDlgItem(IDC_LIST_SEARCH)) search->EnableWindow(FALSE);
  // The suffix is settled here, so the thread and this thread never share the folder text.
  m_recordFolder = record_scan::WithRecordSuffix(static_cast<const char*>(m_recordFolder)).c_str();
  // Each scan gets a flag of its own. Resetting a shared one to false would set a cancelled scan
  // that still runs going again.
  m_scanCancel = std::make_shared<std::atomic<bool>>(false);
  auto order = std::make_shared<ScanOrder>(ScanOrder{static_cast<const char*>(m_recordFolder), m_hWnd, m_scanCancel});
  ++m_scansStarted;
  m_scanThread = wvthread::StartThread("record scan", [order] { ScanThread(*order); });
  // Without a thread nobody would post the done notice, and the view would stay busy with its
  // search button disabled, so the end is handled right here.
  if (!m_scanThread) OnScanDone(0, 0);
}

// The scan keeps all it uses (its order, the cancel flag) and only posts to the window, so one
// that does not end in time (a folder whose listing stalls) is let go and ends on its own.
void CPlayListView::EndScanThread() {
  if (!m_scanThread) return;
  // The flag has to be raised before the wait, or the wait would last until the walk ended by
  // itself. The wait is bounded because it holds up the user interface.
  if (m_scanCancel) m_scanCancel->store(true);
  if (::WaitForSingleObject(m_scanThread, kScanEndMs) != WAIT_OBJECT_0) {
    ::OutputDebugStringA("QivPlayer: the record scan still runs at its end; it ends on its own\n");
  }
  ::CloseHandle(m_scanThread);
  // Closing the handle does not stop a thread that still runs. Clearing the member makes a further
  // call return at once, so StartScan, OnScanDone, OnDestroy and the destructor can all call this.
  m_scanThread = nullptr;
}

LRESULT CPlayListView::OnScanFound(WPARAM, LPARAM batch) {
  // Takes over the batch that PostBatch gave away, so it is freed however this handler ends.
  std::unique_ptr<FoundBatch> found(reinterpret_cast<FoundBatch*>(batch));
  for (const record_scan::FoundRecord& record : *found) AddFoundFile(record);
  return 0;
}

LRESULT CPlayListView::OnScanDone(WPARAM, LPARAM) {
  EndScanThread();  // posting this was its last act
  if (CWnd* search = GetDlgItem(IDC_LIST_SEARCH)) search->EnableWindow(TRUE);
  // Written after the scan and not when the folder is chosen, so the saved text is the one to
  // which StartScan has applied the record suffix.
  if (m_save == 1) SaveFolderSetting();
  m_busy = 0;
  return 0;
}

void CPlayListView::OnDestroy() {
  // Comes before the base class's handling, while the window the scan posts to still exists.
  EndScanThread();
  CFormView::OnDestroy();
}

void CPlayListView::ClearLists() {
  m_deviceMap.clear();
  m_files.clear();
  if (m_tree.m_hWnd) m_tree.DeleteAllItems();
  m_deviceOrder.clear();
}

// Setting m_save makes OnScanDone store the folder once the walk is over; the scan started by
// OnInitialUpdate does not set it.
void CPlayListView::Refresh() {
  if (m_busy) return;
  m_save = 1;
  m_busy = 1;
  ClearLists();
  StartScan();
}

// Walks the folder on the calling thread and adds each hit directly, so the window does not
// respond until it is done. Its callers check m_busy first; otherwise batches of a running scan
// would mix with the hits.
void CPlayListView::Search() {
  CString device;
  GetDlgItemText(IDC_LIST_DEVICE, device);
  CTime from;
  CTime to;
  m_from.GetTime(from);
  m_to.GetTime(to);
  record_scan::SearchFilter filter;
  filter.device = static_cast<const char*>(device);
  // Both limits are zero-filled texts from the year down to the second, so comparing them as
  // strings compares the times: "_090000" sorts before "_100000".
  filter.from = static_cast<const char*>(from.Format("%Y%m%d_%H%M%S"));
  filter.to = static_cast<const char*>(to.Format("%Y%m%d_%H%M%S"));
  // Checked before ClearLists, so a refused range leaves the tree and the lists as they were.
  // Equal limits are accepted.
  if (filter.from > filter.to) {
    ShowLibraryMessageBox(m_hWnd, "开始日期时间不能大于结束日期时间！！！", "提示", MB_OK);
    return;
  }
  ClearLists();
  record_scan::Walk(
      static_cast<const char*>(m_recordFolder),
      [&filter](const std::string& name, const std::string& deviceName) {
        return record_scan::AcceptedBySearch(name, deviceName, filter);
      },
      [this](const record_scan::FoundRecord& record) { AddFoundFile(record); });
}

// --- The tree and the lists ---------------------------------------------------------------------

CString CPlayListView::DevicePath(const CString& device, const CString& name) const {
  // Relies on m_recordFolder ending in a backslash, which AddFoundFile sees to before it inserts
  // any item: "D:\r\", "A1" and "M1.asf" give "D:\r\A1\M1.asf".
  return m_recordFolder + device + "\\" + name;
}

// A device's first file enters the device in both the map and m_deviceOrder, so the two always
// hold the same names. m_deviceOrder keeps the order of arrival, by which device indexes count. A
// path already known is dropped.
void CPlayListView::AddDeviceFile(const std::string& device, const CString& path) {
  auto found = m_deviceMap.find(device);
  if (found == m_deviceMap.end()) {
    m_deviceMap[device].push_back(path);
    m_deviceOrder.push_back(device.c_str());
    return;
  }
  for (const CString& known : found->second) {
    if (known == path) return;
  }
  found->second.push_back(path);
}

void CPlayListView::AddFoundFile(const record_scan::FoundRecord& record) {
  if (record.device.empty() || record.name.empty()) return;
  if (m_recordFolder.IsEmpty() || m_recordFolder[m_recordFolder.GetLength() - 1] != '\\') {
    m_recordFolder += "\\";
  }
  HTREEITEM deviceItem = FindTreeItem(record.device.c_str(), nullptr);
  // By channel the tree shows only the devices and their files stay in m_deviceMap. By file it has
  // three levels, device, date group and file, and the paths go to m_files instead.
  if (!g_byFile) {
    AddDeviceFile(record.device, record.path.c_str());
    if (!deviceItem) m_tree.InsertItem(record.device.c_str());
    return;
  }
  if (!deviceItem) deviceItem = m_tree.InsertItem(record.device.c_str());
  if (!deviceItem) return;
  // Looked for under this device alone, since the same date group can occur under several devices.
  HTREEITEM groupItem = FindTreeItem(record.dateGroup.c_str(), deviceItem);
  if (!groupItem) groupItem = m_tree.InsertItem(record.dateGroup.c_str(), deviceItem);
  if (!groupItem) return;
  // The path is listed only when its tree item could be made, so m_files holds no file that the
  // tree lacks.
  if (m_tree.InsertItem(record.name.c_str(), groupItem)) m_files.push_back(record.path.c_str());
}

// With a parent, only its direct children are compared. Without one, each root and then its direct
// children are, as the inner call has a parent and goes no deeper; a file two levels below its
// device is therefore not found that way. The first match in tree order wins.
HTREEITEM CPlayListView::FindTreeItem(const char* text, HTREEITEM parent) {
  if (!m_tree.m_hWnd) return nullptr;
  if (parent) {
    for (HTREEITEM child = m_tree.GetChildItem(parent); child; child = m_tree.GetNextSiblingItem(child)) {
      if (m_tree.GetItemText(child) == text) return child;
    }
    return nullptr;
  }
  for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
    if (m_tree.GetItemText(root) == text) return root;
    if (HTREEITEM child = FindTreeItem(text, root)) return child;
  }
  return nullptr;
}

// An index outside the list gives an empty string, so a caller stepping through the files can tell
// that it has passed either end.
CString CPlayListView::GetFileAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_files.size())) return CString();
  return m_files[index];
}

// Matches a part of the path and returns the first hit: "M1.asf" finds "D:\r\A1\M1.asf" even if
// another device has a file of that name. FindExactFileIndex compares whole paths. Both leave the
// index untouched when they find nothing.
BOOL CPlayListView::FindFileIndex(const char* text, int* index) const {
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (std::strstr(m_files[i], text)) {
      *index = static_cast<int>(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CPlayListView::FindSelectedFileIndex(int* index) {
  HTREEITEM item = m_tree.GetSelectedItem();
  // With nothing selected the first device stands in, and FilePathOfItem turns it into that
  // device's first file.
  if (!item) item = m_tree.GetRootItem();
  if (!item) return FALSE;
  return FindExactFileIndex(FilePathOfItem(item), index);
}

BOOL CPlayListView::FindExactFileIndex(const CString& path, int* index) const {
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (m_files[i] == path) {
      *index = static_cast<int>(i);
      return TRUE;
    }
  }
  return FALSE;
}

// Every device records under the same kind of names, so a file's name alone does not say whose
// it is: the path is made from the item's own device. A device or date item stands for its first
// file.
CString CPlayListView::FilePathOfItem(HTREEITEM item) {
  // The number of ancestors tells the level: none is a device, one a date group, two a file. From
  // a device two steps lead down to its first file, from a date group one.
  HTREEITEM parent = m_tree.GetParentItem(item);
  HTREEITEM device = parent ? m_tree.GetParentItem(parent) : nullptr;
  if (!parent) {
    device = item;
    item = m_tree.GetChildItem(item);
    if (item) item = m_tree.GetChildItem(item);
  } else if (!device) {
    device = parent;
    item = m_tree.GetChildItem(item);
  }
  // Gives up when the way down ended early or the item reached still has children. By channel this
  // is the usual outcome, as device items have no children there.
  if (!item || m_tree.GetChildItem(item)) return CString();
  return DevicePath(m_tree.GetItemText(device), m_tree.GetItemText(item));
}

// Finds the files by the item's text, so it serves the tree by channel, where items are device
// names. The index is the device's place in m_deviceOrder, the same count that GetDeviceFilesAt
// takes.
BOOL CPlayListView::GetSelectedDeviceFiles(std::vector<CString>* files, int* deviceIndex) {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) item = m_tree.GetRootItem();
  if (!item) return FALSE;
  const CString name = m_tree.GetItemText(item);
  auto found = m_deviceMap.find(static_cast<const char*>(name));
  if (found == m_deviceMap.end() || found->second.empty()) return FALSE;
  *files = found->second;
  for (size_t i = 0; i < m_deviceOrder.size(); ++i) {
    if (m_deviceOrder[i] == name) {
      *deviceIndex = static_cast<int>(i);
      break;
    }
  }
  return TRUE;
}

BOOL CPlayListView::GetDeviceFilesAt(int deviceIndex, std::vector<CString>* files) const {
  if (deviceIndex < 0 || deviceIndex >= static_cast<int>(m_deviceOrder.size())) return FALSE;
  auto found = m_deviceMap.find(static_cast<const char*>(m_deviceOrder[deviceIndex]));
  if (found == m_deviceMap.end() || found->second.empty()) return FALSE;
  *files = found->second;
  return TRUE;
}

BOOL CPlayListView::LookupDeviceFiles(const char* device, std::vector<CString>* files) const {
  // A null name is looked up as an empty one, because a std::string must not be built from a null
  // pointer. Unlike the two methods above, this one does not treat an empty file list as a
  // failure.
  auto found = m_deviceMap.find(device ? device : "");
  if (found == m_deviceMap.end()) return FALSE;
  *files = found->second;
  return TRUE;
}

// --- Commands ------------------------------------------------------------------------------------

void CPlayListView::OnRefreshClicked() { Refresh(); }

void CPlayListView::OnSearchClicked() {
  if (!m_busy) Search();
}

void CPlayListView::OnByChannel() {
  g_byFile = 0;
  Refresh();
}

void CPlayListView::OnByFile() {
  g_byFile = 1;
  Refresh();
}

void CPlayListView::OnFolderChanged() {
  const int selected = m_folders.GetCurSel();
  if (selected < 0) return;
  CString entry;
  m_folders.GetLBText(selected, entry);
  if (entry == "...") {
    // Takes the selection off the command entry before the dialog opens. If the user cancels, the
    // box shows no selection while m_recordFolder and the tree stay as they were.
    m_folders.SetCurSel(-1);
    CString folder;
    if (!ChooseFolder(m_hWnd, "  ", &folder)) return;
    m_recordFolder = folder;
    m_folders.ResetContent();
    m_folders.InsertString(-1, folder);
    m_folders.InsertString(-1, "...");
    Refresh();
    return;
  }
  if (!std::strstr(m_recordFolder, entry)) {
    m_recordFolder = entry;
    Refresh();
  }
}

void CPlayListView::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  CQivPlayerView* wall = frame ? frame->GetWall() : nullptr;
  CPlayCtrlView* controls = frame ? frame->GetPlayControls() : nullptr;
  if (!wall) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return;
  if (!g_byFile) {
    std::vector<CString> files;
    int deviceIndex = 0;
    if (!GetSelectedDeviceFiles(&files, &deviceIndex)) return;
    wall->PlayList(files);
    // The 2 is CPlayCtrlView::kPauseLook: the wall has just been asked to play, so the button now
    // offers a pause.
    if (controls) controls->SetPlayButtonLook(2);
    wall->m_channelIndex = deviceIndex;
    return;
  }
  HTREEITEM parent = m_tree.GetParentItem(item);
  HTREEITEM deviceItem = nullptr;
  HTREEITEM fileItem = item;
  // A file item has a grandparent, its device. A date item has only a parent and stays the chosen
  // item itself. A device item leads to the first file of its first date group, or ends the method
  // when it has no children.
  if (parent) {
    HTREEITEM grandparent = m_tree.GetParentItem(parent);
    deviceItem = grandparent ? grandparent : parent;
  } else {
    HTREEITEM child = m_tree.GetChildItem(item);
    if (!child) return;
    HTREEITEM grandchild = m_tree.GetChildItem(child);
    fileItem = grandchild ? grandchild : child;
    deviceItem = item;
  }
  m_tree.Expand(deviceItem, TVE_EXPAND);
  m_tree.SelectItem(fileItem);
  const CString name = m_tree.GetItemText(fileItem);
  // Ends the call for a date item, unless its text carries a record extension; by then its device
  // has been expanded and the item selected.
  if (!record_scan::HasRecordExtension(static_cast<const char*>(name))) return;
  const CString path = DevicePath(m_tree.GetItemText(deviceItem), name);
  wall->PlayFile(path);
  if (controls) controls->SetPlayButtonLook(2);
  int index = 0;
  if (FindFileIndex(path, &index)) wall->m_fileIndex = index;
}

void CPlayListView::OnTreeBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Both the wide and the ANSI notice arrive here. Their structures differ only in the type of the
  // text pointers, so the item handle lies at the same place in both.
  HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem;
  m_dragText = item ? m_tree.GetItemText(item) : CString();
  if (m_dragText.IsEmpty()) return;
  // By file the drop plays the dragged item's own file; by channel the device name stays.
  int index = 0;
  if (g_byFile && FindExactFileIndex(FilePathOfItem(item), &index)) m_dragText = m_files[index];
  // Marks a drag as under way, which OnSetCursor reads to choose the cursor. An item without text
  // returns above and starts none.
  m_dragState = -1;
}

// Picks one of two system cursors by the drag state and returns TRUE so that no later handling
// replaces it. These cursors are shared and need no freeing; outside the client area the base
// class decides.
BOOL CPlayListView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (hitTest != HTCLIENT) return CFormView::OnSetCursor(window, hitTest, message);
  ::SetCursor(::LoadCursorW(nullptr, m_dragState == -1 ? MAKEINTRESOURCEW(32648) : MAKEINTRESOURCEW(32512)));
  return TRUE;
}

void CPlayListView::OnLButtonUp(UINT flags, CPoint point) {
  // Letting the button go over this view ends the drag without playing anything; m_dragText keeps
  // its last value.
  m_dragState = 0;
  CFormView::OnLButtonUp(flags, point);
}
