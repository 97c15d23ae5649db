#pragma once
// A wall of 1 to 100 camera views, shown a page at a time in one of twelve layouts, with a
// selected view, keys and commands to move through them, recording of the selected view, the
// record and snapshot folders opened in the Explorer, the sound capture the views talk with,
// and a log page that lists the selected view's log. What the views report goes on to a
// notification window as message 0x464 (wParam the eWndMsg_* code, lParam the view's index).
#include <memory>
#include <string>
#include <vector>

#include "DxAudioInEx.h"
#include "VideoWndEx.h"
#include "VideoWndLogViewerPage.h"
#include "mfc/MfcWindows.h"

namespace tolvakit {

enum VideoWallCommand : UINT {
  kCmdLayoutFirst = 20000,  // + layout mode (0 to 11)
  kCmdStartRecordSelected = 32788,
  kCmdTogglePanels = 32791,
  kCmdStopRecordSelected = 32795,
  kCmdOpenRecordFolder = 32796,
  kCmdOpenSnapshotFolder = 32797,
  kCmdPreviousPage = 32801,
  kCmdNextPage = 32802,
};

class CVideoWndFrame : public CWnd {
 public:
  static constexpr UINT kMsgViewNotify = 0x464;
  static constexpr int kMostViews = 100;
  static constexpr UINT_PTR kCaptureTimer = 100;
  static constexpr DWORD kUnreadCaptureMs = 20000;

  CVideoWndFrame();
  ~CVideoWndFrame() override;

  BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // A new view at the end of the wall; null at 100 views or without a window.
  CVideoWndEx* AddView();
  int ViewCount() const { return static_cast<int>(views_.size()); }
  // By display position.
  CVideoWndEx* View(int position) const;
  int PositionOf(const CVideoWndEx* view) const;

  void SetMode(int mode);
  int Mode() const { return mode_; }
  void ShowPage(int firstPosition);
  int FirstShown() const { return firstShown_; }
  void Select(int position);
  int Selected() const { return selected_; }
  CVideoWndEx* SelectedView() const { return View(selected_); }
  // One view on its own, or back to the mode before.
  void ToggleSingleView(int position);
  void SwapViews(int a, int b);
  // A view dragged and let go at a point of the screen: swapped with the view there.
  void DropView(CVideoWndEx* view, POINT screenPoint);
  void ShowPanels(bool show);
  bool PanelsShown() const { return panelsShown_; }

  void SetNotifyWindow(HWND window) { notifyWindow_ = window; }
  void OnViewNotify(CVideoWndEx* view, int code);
  void OnViewLogLine(CVideoWndEx* view, const ViewLogLine& line);

  void SetSnapshotFolder(const std::string& folder) { snapshotFolder_ = folder; }
  const std::string& SnapshotFolder() const { return snapshotFolder_; }
  void SetRecordFolder(const std::string& folder) { recordFolder_ = folder; }
  const std::string& RecordFolder() const { return recordFolder_; }
  void SetAlarmSeconds(int seconds) { alarmSeconds_ = seconds; }
  int AlarmSeconds() const { return alarmSeconds_; }
  void SetDateOrder(int order) { dateOrder_ = order; }
  int DateOrder() const { return dateOrder_; }
  void SetBorder(int pixels);
  CDxAudioInEx& AudioIn() { return *m_AudioInEx; }

  // The page that lists the selected view's log; the host places it (it is a child of parent).
  BOOL CreateLogPage(CWnd* parent, const RECT& rect, UINT id);
  CVideoWndLogViewerPage& LogPage() { return logPage_; }

  // Runs on every tick of the capture timer; public so the owner can check at once.
  void StopUnreadCapture();

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnLayoutCommand(UINT id);
  void OnPreviousPage();
  void OnNextPage();
  void OnOpenRecordFolder();
  void OnOpenSnapshotFolder();
  void OnStartRecordSelected();
  void OnStopRecordSelected();
  void OnTogglePanels();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void Notify(int code, int index);
  void OpenInExplorer(const std::string& folder);
  int Columns() const;

  std::vector<std::unique_ptr<CVideoWndEx>> views_;  // in display order
  int mode_ = 1;
  int firstShown_ = 0;
  int selected_ = 0;
  int previousMode_ = 1;
  int border_ = 1;
  bool panelsShown_ = true;
  std::string snapshotFolder_ = "C:\\Snapshot";
  std::string recordFolder_ = "C:\\Video";
  int alarmSeconds_ = 60;
  int dateOrder_ = 0;
  // Shared with its worker thread, which keeps it while it runs.
  std::shared_ptr<CDxAudioInEx> m_AudioInEx = std::make_shared<CDxAudioInEx>();
  CVideoWndLogViewerPage logPage_;
  HWND notifyWindow_ = nullptr;
};

}  // namespace tolvakit
