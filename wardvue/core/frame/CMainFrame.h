#pragma once
// The main client's single frame: captionless, filling the screen (or the work area), split
// into the title view, the video view beside the control column, and the play-control view.
// It owns the status bar, the notification-area icon, a hidden docked panel, the screen-mode
// and full-screen switches, the automatic screen lock and the one close path that stops all
// devices.
#include <windows.h>

#include "docking/CAutoHideFrame.h"
#include "frame/CDockPanelBar.h"
#include "frame/CSplitterWndEx.h"
#include "frame/FrameViewLink.h"
#include "frame/WallViewLink.h"
#include "login/CStationLock.h"
#include "mfc/docview/CStatusBar.h"
#include "shell/CSystemTray.h"

class CView;

// The frame's window rectangle before the video view zoomed one window to the whole screen;
// empty while not zoomed.
extern CRect g_normalFrameRect;

class CMainFrame : public CAutoHideFrame, public IFrameViewLink {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();

  // The close path of every close request: refused while the station is locked or a device is
  // starting; stops the preset cruise, asks when the settings say so, stops all devices.
  void OnExit();
  // 1: the frame covers the whole screen; 0: fitted to the work area.
  void ToggleScreenMode();
  // The video view alone fills the frame; any key leaves.
  void ToggleFullScreen();
  void ToggleDockPanel();
  // Locks the station when the minutes since the last login are up (the device list pane
  // calls it on its own input too).
  void CheckAutoLock();
  // The video view resizes the frame itself: the next size is not refitted.
  void SkipNextSize() { m_skipNextSize = 1; }

  // The video view's zoom of one window: the view alone covers the screen, and back.
  void ToggleViewFullScreen(HWND view) override;
  bool IsViewFullScreen() const override;
  // After a change of display mode: the frame at (0, 0) with the new screen size.
  void LayoutAfterDisplayChange() override;

  HWND DockPanelWindow() const { return m_dockPanel.GetSafeHwnd(); }
  BOOL IsDockPanelVisible() const;
  // While the station is locked the application's shortcuts do nothing.
  BOOL IsLocked() const { return m_lock.IsLocked(); }
  int ScreenMode() const { return m_screenMode; }
  BOOL IsFullScreen() const { return m_fullScreen; }

  CSplitterWndEx& OuterSplitter() { return m_outer; }
  CSplitterWndEx& InnerSplitter() { return m_inner; }
  CStatusBar& StatusBar() { return m_statusBar; }
  // The video view (the inner splitter's first pane) and what the bottom bar asks of it.
  CView* VideoView() const;
  IWallViewLink* WallView() const;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Commands go to the device list pane before the frame's own handling.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 private:
  CStationLock m_lock;

 public:
  // Tick count of the last login; the automatic lock counts from it (start-up sets it).
  DWORD& m_lastLoginTick = m_lock.m_lastLoginTick;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnClose();
  void OnTimer(UINT_PTR id);
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnAutoLock(WPARAM wParam, LPARAM lParam);
  void OnDockPanelCommand();
  void OnUpdateDockPanel(CCmdUI* item);
  void OnUpdateInfoPane(CCmdUI* item);
  DECLARE_MESSAGE_MAP()

 private:
  // One function per pane of the middle row: the pane's owner plugs its class in here.
  BOOL CreateVideoViewPane(CCreateContext* context, int width, int height);
  BOOL CreateControlColumnPane(CCreateContext* context, int width, int height);
  BOOL CreateStatusBar();
  void ShowStatusTexts();
  void SetRows(int title, int middle, int bottom, int videoWidth);
  // The three rows and two columns for a frame height, the control column's width left over.
  void SetNormalRows(int height);
  void Place(const CWnd* order, int x, int y, int cx, int cy);
  void BringLockForward();

  CSystemTray m_tray;
  CStatusBar m_statusBar;
  CSplitterWndEx m_outer;
  CSplitterWndEx m_inner;
  CDockPanelBar m_dockPanel;
  int m_screenMode = 1;
  int m_fullScreen = 0;
  int m_skipNextSize = 0;
  bool m_placing = false;   // the frame moves itself: no refit on that size
  bool m_exiting = false;   // a close request is being answered
  bool m_lockShown = false; // the lock dialog runs
};

// The video view's zoom of one window: the frame grows so that the view covers the screen, and
// goes back to its saved rectangle.
void EnterFullScreenRect(CWnd* frame, CWnd* view);
void LeaveFullScreenRect(CWnd* frame);
