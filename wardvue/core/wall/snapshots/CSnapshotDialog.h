#pragma once
// The dialog after a manual snapshot: the device's snapshots newest first, the chosen one as a
// preview, further snapshots of the same window, the folder opened in the shell, and deleting
// one or all. Helper threads only scan and delete files and post their results; every control
// is changed on the dialog's own thread, so waiting for the helpers never blocks.
#include <windows.h>

#include <string>
#include <vector>

#include "mfc/MfcWindows.h"
#include "thread/ThreadHandles.h"
#include "wall/snapshots/CSnapshotPreview.h"

class CVideoPane;
class CWardappView;

class CSnapshotDialog : public CDialog {
 public:
  // Posted by the helpers: a scanned folder, a finished delete.
  enum : UINT { UM_SNAPSHOTS_SCANNED = WM_APP + 0x180, UM_SNAPSHOTS_DELETED = WM_APP + 0x181 };
  static constexpr DWORD kHelperJoinMs = 5000;

  CSnapshotDialog();
  ~CSnapshotDialog() override;

  CString m_alias;
  CWardappView* m_view = nullptr;
  CVideoPane* m_pane = nullptr;
  CString m_currentFile;

  // The listed paths, newest first, and the snapshot folder (with its trailing backslash).
  std::vector<CString> Files() const { return m_files; }
  CString Folder() const { return m_folder; }
  // True while a scan or a delete runs (the action buttons are disabled then).
  bool Busy() const;
  // Whether the preview shows a picture now (m_currentFile's, when it decoded).
  bool ShowsPreview() const { return m_preview.ShowsPicture(); }

  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()

 private:
  struct ScannedFile {
    std::string path;
    FILETIME created;
  };

  void OnTake();
  void OnOpenFolder();
  void OnDelete();
  void OnDeleteAll();
  void OnClose();
  void OnDestroy();
  void OnListClick(NMHDR* header, LRESULT* result);
  LRESULT OnScanned(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleted(WPARAM wParam, LPARAM lParam);

  void Reload();
  void ShowCurrentFile();
  bool AddFile(const CString& path);
  void InsertRow(int position, const CString& path, const FILETIME& created);
  void Renumber();
  void EnableActions(BOOL enable);
  // False when the thread could not start: the dialog is ready again and the caller frees job.
  bool StartHelper(LPTHREAD_START_ROUTINE body, void* job);
  void JoinHelpers();
  static DWORD WINAPI ScanThread(void* job);
  static DWORD WINAPI DeleteThread(void* job);
  static bool CreationTime(const char* path, FILETIME& created);
  static std::vector<ScannedFile> ScanFolder(const CString& folder);

  CListCtrl m_list;
  CSnapshotPreview m_preview;
  CString m_folder;
  std::vector<CString> m_files;
  std::vector<FILETIME> m_times;
  volatile LONG m_busy = 0;
  wvthread::ThreadHandles m_helpers;
};
