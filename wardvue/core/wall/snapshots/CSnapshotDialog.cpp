/*
 * Lists a device's snapshot files newest first, previews the one clicked, and takes or deletes
 * snapshots. Scanning and deleting run on helper threads: a job goes in with the window handle, a
 * posted message brings the result back, and the UI thread changes the list. The busy mark and the
 * disabled buttons cover the time between, and the result handlers lift both. List rows, m_files
 * and m_times must keep the same order and length, since a row number is the index into each.
 */
#include "wall/snapshots/CSnapshotDialog.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "res/wall_ids.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"
#include "wall/windows/WallText.h"
#include "wall/windows/CVideoPane.h"
#include "wall/recording/StorageFolders.h"

BEGIN_MESSAGE_MAP(CSnapshotDialog, CDialog)
  ON_BN_CLICKED(IDC_SNAPSHOT_TAKE, &CSnapshotDialog::OnTake)
  ON_BN_CLICKED(IDC_SNAPSHOT_OPEN_FOLDER, &CSnapshotDialog::OnOpenFolder)
  ON_BN_CLICKED(IDC_SNAPSHOT_DELETE, &CSnapshotDialog::OnDelete)
  ON_BN_CLICKED(IDC_SNAPSHOT_DELETE_ALL, &CSnapshotDialog::OnDeleteAll)
  ON_BN_CLICKED(IDC_SNAPSHOT_CLOSE, &CSnapshotDialog::OnClose)
  ON_NOTIFY(NM_CLICK, IDC_SNAPSHOT_LIST, &CSnapshotDialog::OnListClick)
  ON_WM_DESTROY()
  ON_MESSAGE(UM_SNAPSHOTS_SCANNED, &CSnapshotDialog::OnScanned)
  ON_MESSAGE(UM_SNAPSHOTS_DELETED, &CSnapshotDialog::OnDeleted)
END_MESSAGE_MAP()

namespace {

// Disabled while a helper works. Close is not among them, so the dialog can be left at any time.
const int kActionButtons[] = {IDC_SNAPSHOT_TAKE, IDC_SNAPSHOT_DELETE_ALL, IDC_SNAPSHOT_OPEN_FOLDER,
                              IDC_SNAPSHOT_DELETE};

struct ScanJob {
  HWND dialog;
  CString folder;
};

// Travels both ways: rows starts out parallel to paths, and DeleteThread cuts it down to the rows
// whose files are gone before it posts the job back.
struct DeleteJob {
  HWND dialog;
  std::vector<std::string> paths;
  std::vector<int> rows;  // the rows whose files were deleted, in the order of paths
  bool all;
};

CString TimeText(const FILETIME& created) {
  FILETIME local;
  SYSTEMTIME time;
  FileTimeToLocalFileTime(&created, &local);
  FileTimeToSystemTime(&local, &time);
  CString text;
  text.Format("%02u-%02u %02u:%02u:%02u", time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

// Both paths are expanded first, so ".." is resolved before the prefixes are compared without
// regard to case. The root must end with a separator, or "C:\DataOld" would count as lying under
// "C:\Data".
bool IsDirectoryUnder(const CString& folder, const CString& root) {
  const DWORD attributes = GetFileAttributesA(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  char fullFolder[MAX_PATH], fullRoot[MAX_PATH];
  if (!GetFullPathNameA(folder, MAX_PATH, fullFolder, nullptr) || !GetFullPathNameA(root, MAX_PATH, fullRoot, nullptr)) {
    return false;
  }
  return _strnicmp(fullFolder, fullRoot, std::strlen(fullRoot)) == 0;
}

}  // namespace

CSnapshotDialog::CSnapshotDialog() : CDialog(IDD_SNAPSHOT, nullptr) {}

CSnapshotDialog::~CSnapshotDialog() { JoinHelpers(); }

// Exchanging 0 for 0 changes nothing and serves as an atomic read of the mark.
bool CSnapshotDialog::Busy() const { return InterlockedCompareExchange(const_cast<LONG*>(&m_busy), 0, 0) != 0; }

BOOL CSnapshotDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  g_language.TranslateWindow(GetSafeHwnd(), FALSE);
  CString caption(WallText("#0276"));
  if (!m_alias.IsEmpty()) {
    CString titled;
    titled.Format("%s-%s", static_cast<const char*>(m_alias), static_cast<const char*>(caption));
    caption = titled;
  }
  SetWindowText(caption);
  m_list.SubclassDlgItem(IDC_SNAPSHOT_LIST, this);
  m_preview.SubclassDlgItem(IDC_SNAPSHOT_PREVIEW, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The first column has no width and no text; the number and the time go into columns 1 and 2.
  m_list.InsertColumn(0, "", LVCFMT_LEFT, 0);
  m_list.InsertColumn(1, WallText("#0089"), LVCFMT_LEFT, 45);
  m_list.InsertColumn(2, WallText("#0090"), LVCFMT_LEFT, 100);
  // ScanFolder and OnTake append file names directly, so the folder must end with a separator;
  // without an alias SnapFolderOf returns it without one. If the folder is refused, m_folder is
  // empty, the scan finds nothing and OnTake does nothing.
  if (SnapFolderOf(m_alias, m_folder) && m_folder[m_folder.GetLength() - 1] != '\\') m_folder += "\\";
  SetDlgItemText(IDC_SNAPSHOT_FOLDER, m_folder);
  Reload();
  return TRUE;
}

// --- Helpers --------------------------------------------------------------------------------

bool CSnapshotDialog::StartHelper(LPTHREAD_START_ROUTINE body, void* job) {
  HANDLE thread = wvthread::StartThread("snapshot helper", body, job);
  if (!thread) {
    // Without its thread the action does not happen: the dialog is ready again at once.
    InterlockedExchange(&m_busy, 0);
    EnableActions(TRUE);
    // On false the job still belongs to the caller, which must free it.
    return false;
  }
  m_helpers.Keep(thread);
  return true;
}

void CSnapshotDialog::JoinHelpers() {
  // A helper owns its job and only posts to the dialog's window (a post to a window that is
  // gone fails, and the helper frees its result): one that is late is let go.
  if (!m_helpers.WaitAll(kHelperJoinMs)) wvthread::ReportLateThread("snapshot helper", kHelperJoinMs);
}

bool CSnapshotDialog::CreationTime(const char* path, FILETIME& created) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  created = data.ftCreationTime;
  return true;
}

// Collects the .jpg files directly in the folder. A file that vanishes before its creation time is
// read is left out.
std::vector<CSnapshotDialog::ScannedFile> CSnapshotDialog::ScanFolder(const CString& folder) {
  std::vector<ScannedFile> files;
  if (folder.IsEmpty()) return files;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(folder + "*.jpg", &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ScannedFile file{std::string(folder) + found.cFileName, {}};
    if (CreationTime(file.path.c_str(), file.created)) files.push_back(file);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return files;
}

// Uses only the job's copies of the window handle and folder, not the dialog's members, so it can
// outlive the dialog. A posted result belongs to the message's receiver; after a failed post it is
// freed here.
DWORD WINAPI CSnapshotDialog::ScanThread(void* param) {
  ScanJob* job = static_cast<ScanJob*>(param);
  auto* files = new std::vector<ScannedFile>(ScanFolder(job->folder));
  if (!::PostMessageA(job->dialog, UM_SNAPSHOTS_SCANNED, 0, reinterpret_cast<LPARAM>(files))) delete files;
  delete job;
  return 0;
}

DWORD WINAPI CSnapshotDialog::DeleteThread(void* param) {
  DeleteJob* job = static_cast<DeleteJob*>(param);
  std::vector<int> deleted;
  for (size_t i = 0; i < job->paths.size(); ++i) {
    // A file that is already missing counts as deleted, so its row goes as well.
    if (DeleteFileA(job->paths[i].c_str()) || GetFileAttributesA(job->paths[i].c_str()) == INVALID_FILE_ATTRIBUTES) {
      deleted.push_back(job->rows[i]);
    }
  }
  job->rows = deleted;
  if (!::PostMessageA(job->dialog, UM_SNAPSHOTS_DELETED, 0, reinterpret_cast<LPARAM>(job))) delete job;
  return 0;
}

// --- List ---------------------------------------------------------------------------------

void CSnapshotDialog::EnableActions(BOOL enable) {
  for (int id : kActionButtons) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
  }
}

void CSnapshotDialog::Reload() {
  // The mark and the buttons are set before the thread starts, because OnScanned, or StartHelper
  // on failure, undoes both.
  InterlockedExchange(&m_busy, 1);
  EnableActions(FALSE);
  ScanJob* job = new ScanJob{GetSafeHwnd(), m_folder};
  if (!StartHelper(&CSnapshotDialog::ScanThread, job)) delete job;
}

LRESULT CSnapshotDialog::OnScanned(WPARAM, LPARAM lParam) {
  // Takes over the vector that ScanThread allocated and frees it on return.
  std::unique_ptr<std::vector<ScannedFile>> files(reinterpret_cast<std::vector<ScannedFile>*>(lParam));
  m_list.DeleteAllItems();
  m_files.clear();
  m_times.clear();
  // Newest first; equal times keep the folder's order.
  std::stable_sort(files->begin(), files->end(), [](const ScannedFile& a, const ScannedFile& b) {
    return CompareFileTime(&a.created, &b.created) > 0;
  });
  for (const ScannedFile& file : *files) InsertRow(static_cast<int>(m_files.size()), file.path.c_str(), file.created);
  Renumber();
  EnableActions(TRUE);
  InterlockedExchange(&m_busy, 0);
  return 0;
}

// Inserts at the same position in both vectors and the list, which keeps them aligned. The
// position must lie between 0 and the present count.
void CSnapshotDialog::InsertRow(int position, const CString& path, const FILETIME& created) {
  m_files.insert(m_files.begin() + position, path);
  m_times.insert(m_times.begin() + position, created);
  m_list.InsertItem(position, "");
  m_list.SetItemText(position, 2, TimeText(created));
}

bool CSnapshotDialog::AddFile(const CString& path) {
  FILETIME created;
  if (!CreationTime(path, created)) return false;
  // The times run newest first, and the new file goes behind those of equal age: with 12:05 and
  // 12:03 listed, another 12:03 lands at position 2.
  size_t position = 0;
  while (position < m_times.size() && CompareFileTime(&m_times[position], &created) >= 0) ++position;
  InsertRow(static_cast<int>(position), path, created);
  Renumber();
  return true;
}

void CSnapshotDialog::Renumber() {
  const int count = m_list.GetItemCount();
  for (int i = 0; i < count; ++i) {
    char number[16];
    // The oldest row is number 1 and the newest has the highest: three rows read 3, 2, 1.
    std::snprintf(number, sizeof number, "%i", count - i);
    m_list.SetItemText(i, 1, number);
  }
}

void CSnapshotDialog::OnListClick(NMHDR*, LRESULT* result) {
  // The row comes from the selection, so a click that leaves nothing selected keeps the present
  // preview.
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0 && row < static_cast<int>(m_files.size())) {
    m_currentFile = m_files[static_cast<size_t>(row)];
    ShowCurrentFile();
  }
  if (result) *result = 0;
}

void CSnapshotDialog::ShowCurrentFile() { m_preview.Show(m_currentFile); }

// --- Buttons ------------------------------------------------------------------------------

void CSnapshotDialog::OnTake() {
  _stDEVINFO device;
  if (!m_pane || !m_pane->CopyDevice(device) || !device.loginHandle || m_folder.IsEmpty()) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  // A shot at 08:30:00 on 5 March 2024 is named "M20240305_083000.jpg".
  const CString path = m_folder + "M" + FileTimeStamp(now) + ".jpg";
  // The capture call gets a writable buffer, so it is given a copy and the path stays as built.
  std::string text(path);
  if (!CTRXM_SDKSet::CaptureJPEGPicture(device.loginHandle, &text[0])) return;
  // Gives the file time to appear, as AddFile adds no row when it cannot read the creation time.
  Sleep(200);
  AddFile(path);
  m_currentFile = path;
  ShowCurrentFile();
  // The row added above shows the picture at once; the scan then rebuilds the list from the
  // folder.
  Reload();
}

void CSnapshotDialog::OnOpenFolder() {
  CString folder;
  GetDlgItemText(IDC_SNAPSHOT_FOLDER, folder);
  // Only the device's own snapshot folder below the storage root is opened.
  if (folder.IsEmpty() || !IsDirectoryUnder(folder, StorageRoot())) return;
  ShellExecuteA(GetSafeHwnd(), "open", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

void CSnapshotDialog::OnDelete() {
  // A running helper's result still refers to row numbers, so no second job may start before it is
  // applied.
  if (Busy()) return;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  const CString caption157(WallText("#0157"));
  if (row < 0 || row >= static_cast<int>(m_files.size())) {
    ClientMessageBox(GetSafeHwnd(), WallText("#0277"), caption157, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CString question;
  question.Format(g_language.GetFormat("#0278"), static_cast<const char*>(m_list.GetItemText(row, 2)));
  if (ClientMessageBox(GetSafeHwnd(), question, WallText("#0182"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  InterlockedExchange(&m_busy, 1);
  EnableActions(FALSE);
  // One path and its row; OnDeleted finds the list entry by that row number.
  DeleteJob* job = new DeleteJob{GetSafeHwnd(), {std::string(m_files[static_cast<size_t>(row)])}, {row}, false};
  if (!StartHelper(&CSnapshotDialog::DeleteThread, job)) delete job;
}

void CSnapshotDialog::OnDeleteAll() {
  if (Busy()) return;
  // The preview is cleared before the question, so it stays empty even when the answer is no.
  m_currentFile.Empty();
  ShowCurrentFile();
  if (m_list.GetItemCount() == 0) {
    ClientMessageBox(GetSafeHwnd(), WallText("#0279"), WallText("#0157"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (ClientMessageBox(GetSafeHwnd(), WallText("#0280"), WallText("#0182"),
                       MB_YESNO | MB_ICONINFORMATION) != IDYES) {
    return;
  }
  // Takes the files listed now, not the folder's contents, so pictures that arrived since the last
  // scan are kept.
  DeleteJob* job = new DeleteJob{GetSafeHwnd(), {}, {}, true};
  for (size_t i = 0; i < m_files.size(); ++i) {
    job->paths.push_back(std::string(m_files[i]));
    job->rows.push_back(static_cast<int>(i));
  }
  InterlockedExchange(&m_busy, 1);
  EnableActions(FALSE);
  if (!StartHelper(&CSnapshotDialog::DeleteThread, job)) delete job;
}

LRESULT CSnapshotDialog::OnDeleted(WPARAM, LPARAM lParam) {
  std::unique_ptr<DeleteJob> job(reinterpret_cast<DeleteJob*>(lParam));
  std::vector<int> rows = job->rows;
  // Sorted from the highest row down, because each removal shifts the rows below it: with rows 1
  // and 3, removing 1 first would turn row 3 into row 2.
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(m_files.size())) continue;
    // A deleted snapshot is not left on show.
    if (m_files[static_cast<size_t>(row)] == m_currentFile) {
      m_currentFile.Empty();
      ShowCurrentFile();
    }
    m_files.erase(m_files.begin() + row);
    m_times.erase(m_times.begin() + row);
    m_list.DeleteItem(row);
  }
  if (job->all) Invalidate(TRUE);
  EnableActions(TRUE);
  InterlockedExchange(&m_busy, 0);
  return 0;
}

void CSnapshotDialog::OnClose() { EndDialog(IDOK); }

void CSnapshotDialog::OnDestroy() {
  // Waiting comes first, so that the helpers' results are in the queue before it is emptied.
  // Results still queued would not reach their handlers once the window is gone, so their memory
  // is freed here.
  JoinHelpers();
  MSG msg;
  while (PeekMessageA(&msg, GetSafeHwnd(), UM_SNAPSHOTS_SCANNED, UM_SNAPSHOTS_SCANNED, PM_REMOVE)) {
    delete reinterpret_cast<std::vector<ScannedFile>*>(msg.lParam);
  }
  while (PeekMessageA(&msg, GetSafeHwnd(), UM_SNAPSHOTS_DELETED, UM_SNAPSHOTS_DELETED, PM_REMOVE)) {
    delete reinterpret_cast<DeleteJob*>(msg.lParam);
  }
  CDialog::OnDestroy();
}
