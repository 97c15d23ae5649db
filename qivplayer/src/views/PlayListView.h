#pragma once
// The record list pane beside the wall: folder choice, device and time filters, the tree of
// found records, the play mode and Refresh. It finds record files under the record folder (a
// refresh scans on a worker thread that only posts what it found; the tree and the lists are
// filled here, on the user-interface thread) and hands files and channels to the wall.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ColorTextButton.h"
#include "controls/SkinButton.h"
#include "mfc/MfcWindows.h"
#include "views/RecordScan.h"

class CPlayListView : public CFormView {
  DECLARE_DYNCREATE(CPlayListView)

 public:
  CPlayListView();
  ~CPlayListView() override;

  void LayoutControls();
  // Reads the record folder of the current language's file into the folder box.
  void LoadFolderSetting();
  void SaveFolderSetting();

  // Empties the tree and the lists and scans the record folder again; nothing while a scan
  // runs.
  void Refresh();
  // Lists what the filters select; the message box when the start lies after the end.
  void Search();
  bool IsScanning() const { return m_busy != 0; }

  // --- What the wall reads ---------------------------------------------------------------------
  int GetFileCount() const { return static_cast<int>(m_files.size()); }
  int GetChannelCount() const { return static_cast<int>(m_deviceMap.size()); }
  // "" outside the list.
  CString GetFileAt(int index) const;
  BOOL FindSelectedFileIndex(int* index);
  BOOL FindFileIndex(const char* text, int* index) const;
  BOOL FindExactFileIndex(const CString& path, int* index) const;
  // By file: the path of the file a tree item stands for (a device or date item for its first
  // file), or empty.
  CString FilePathOfItem(HTREEITEM item);
  BOOL GetSelectedDeviceFiles(std::vector<CString>* files, int* deviceIndex);
  BOOL GetDeviceFilesAt(int deviceIndex, std::vector<CString>* files) const;
  BOOL LookupDeviceFiles(const char* device, std::vector<CString>* files) const;
  const std::vector<CString>& GetDeviceOrder() const { return m_deviceOrder; }

  void AddFoundFile(const record_scan::FoundRecord& record);
  HTREEITEM FindTreeItem(const char* text, HTREEITEM parent);

  // Starts as ".\Record\"; the folder setting replaces it.
  CString m_recordFolder = ".\\Record\\";
  // -1 while a tree item is dragged, else 0; the dragged item's text or path.
  int m_dragState = 0;
  CString m_dragText;
  // 1 once a refresh was asked for: a scan that ends then saves the folder setting.
  int m_save = 0;
  int m_busy = 0;
  // Scans started, for the tests' benefit.
  int m_scansStarted = 0;

  CComboBox m_folders;
  CDateTimeCtrl m_from;
  CDateTimeCtrl m_to;
  CTreeCtrl m_tree;
  CSkinButton m_refresh;
  CColorTextButton m_search;
  CToolTipCtrl m_tips;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // What the scan thread posts: a batch of found files (lParam, a heap vector), and the end.
  static constexpr UINT WM_SCAN_FOUND = WM_APP + 120;
  static constexpr UINT WM_SCAN_DONE = WM_APP + 121;
  // How long the view waits for its scan thread once it has told it to stop.
  static constexpr DWORD kScanEndMs = 2000;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRefreshClicked();
  void OnSearchClicked();
  void OnByChannel();
  void OnByFile();
  void OnFolderChanged();
  void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
  void OnTreeBeginDrag(NMHDR* header, LRESULT* result);
  LRESULT OnScanFound(WPARAM, LPARAM batch);
  LRESULT OnScanDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ClearLists();
  void StartScan();
  void EndScanThread();
  void AddDeviceFile(const std::string& device, const CString& path);
  CString DevicePath(const CString& device, const CString& name) const;

  CBrush m_background;
  std::vector<CString> m_files;
  std::map<std::string, std::vector<CString>> m_deviceMap;
  std::vector<CString> m_deviceOrder;
  HANDLE m_scanThread = nullptr;
  std::shared_ptr<std::atomic<bool>> m_scanCancel;
};
