#pragma once
// The wall of play panes: the large black area of the main frame, a form on the empty template
// 101 (which accepts files dropped from the shell). It owns 64 panes and shows the first 4, 9,
// 16, 36 or 64 as a grid; selection, dragging one pane onto another, drops from the record list
// and the shell, full screen by double click, a menu per pane, speed steps and the control
// bar's one-second refresh.
#include <vector>

#include "mfc/MfcWindows.h"

class CPlayPane;
class CPlayCtrlView;
class CPlayListView;
class CMainFrame;

class CQivPlayerView : public CFormView {
  DECLARE_DYNCREATE(CQivPlayerView)

 public:
  static constexpr int kPaneCount = 64;
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr DWORD kSwapDelayMs = 200;

  CQivPlayerView();
  ~CQivPlayerView() override;

  int GetPaneCount() const { return m_paneCount; }
  CPlayPane* GetPane(int index) const;

  // --- What the control bar, the title, the frame and the record list call ------------------
  void SetLayout(int count);
  // 0 nothing to play, 1 now paused, 2 now playing.
  int PlayOrPause();
  void StopSelected();
  void PlayPrevious();
  void PlayNext();
  // Position in parts per ten thousand of the length; 1 when the selected pane has a file.
  int SeekSelected(double permyriad);
  void PlayAll();
  void StopAll();
  void SlowerSelected();
  void FasterSelected();
  // Hides every pane's video and empties its cell.
  void HideAllPanes();
  // On the first free pane (also beyond the shown ones); 0 for nothing to play or no pane
  // took it, 1 when a pane plays it.
  int PlayFile(const char* path);
  int PlayList(const std::vector<CString>& files);
  // A record-list item dropped on pane index: a file path, or a device name by channel.
  BOOL PlayDropped(int index, const char* name);

  int HitTest(CPoint point) const;
  int SelectAt(CPoint point);
  void ToggleFullScreen(CPoint point);
  // The pane's menu (178) with its texts, greyed and checked items, ready to be tracked.
  void PreparePaneMenu(const CPlayPane& pane, CMenu& popup);
  void ShowPaneMenu(CPoint point);
  // The refresh of the control bar that timer 1 runs every second.
  void RefreshControls();

  BOOL PreTranslateMessage(MSG* msg) override;
  void OnInitialUpdate() override;

  // Wall state the frame, the record list and the tests read.
  int m_fileIndex = 0;
  int m_channelIndex = 0;
  int m_selected = 0;
  int m_dragMode = 0;
  short m_dragSource = -1;
  short m_dragTarget = -1;
  CPlayPane* m_dragSourcePane = nullptr;
  CPlayPane* m_dragTargetPane = nullptr;
  DWORD m_dragStart = 0;
  CPlayPane* m_menuPane = nullptr;
  int m_savedWidth = 0;
  int m_savedHeight = 0;
  int m_zoomed = -1;
  int m_eraseOnce = 0;
  int m_controlBarShown = 0;
  int m_destroyed = 0;
  std::vector<CRect> m_cells;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnDropFiles(HDROP drop);
  LRESULT OnDisplayChange(WPARAM, LPARAM);
  LRESULT OnPaneOpened(WPARAM pane, LPARAM generation);
  LRESULT OnPaneSdkEnd(WPARAM, LPARAM generation);
  LRESULT OnPanePlayerEnd(WPARAM pane, LPARAM generation);
  void OnPaneStop();
  void OnPanePause();
  void OnPaneSnapshot();
  void OnPaneStretch();
  DECLARE_MESSAGE_MAP()

 private:
  CMainFrame* Frame() const;
  CPlayCtrlView* Controls() const;
  CPlayListView* List() const;
  CPlayPane* PaneOf(WPARAM value) const;
  bool IsFullScreen() const;
  void HandleLeftDown(CPoint point);
  void HandleLeftUp(CPoint point);
  void HandleMouseMove(CPoint point);
  void HandleRightDown(CPoint point);
  void ShowSelectedState();
  void SetPlayLook(int look);
  void ClearDrag();
  void ShowSpeed(double speed);

  CPlayPane* m_panes[kPaneCount] = {};
  int m_paneCount = 4;
  HCURSOR m_arrow = nullptr;
  HCURSOR m_no = nullptr;
  HCURSOR m_swap = nullptr;
  HCURSOR m_drop = nullptr;
};
