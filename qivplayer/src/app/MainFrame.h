#pragma once
// The record player's only top-level window: no caption, no menu; three static splitters hold
// the title row, the record list column, the wall and the control row. It keeps that layout on
// restore and maximise, and leaves it to the wall while the wall covers the screen.
#include "controls/SplitterWndEx.h"
#include "mfc/MfcWindows.h"

class CQivPlayerView;
class CTitleView;
class CPlayCtrlView;
class CPlayListView;

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame() = default;

  // Row 0 the title, row 1 the middle splitter.
  CSplitterWndEx m_outerSplitter;
  // Column 0 the inner splitter, column 1 the record list.
  CSplitterWndEx m_middleSplitter;
  // Row 0 the wall, row 1 the play controls.
  CSplitterWndEx m_innerSplitter;

  int m_clientCreated = 0;
  // Set by the wall while it covers the screen; size changes are then left alone.
  int m_fullScreen = 0;
  int m_maximized = 0;
  // The window's size when it was maximised; -1 when nothing is saved.
  int m_savedWidth = -1;
  int m_savedHeight = -1;

  CQivPlayerView* GetWall() const;
  CTitleView* GetTitleView() const;
  CPlayListView* GetPlayList() const;
  CPlayCtrlView* GetPlayControls() const;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnNcLButtonDblClk(UINT hitTest, CPoint point);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void LayOutRestored(int cx, int cy);
  void LayOutMaximized();
  void RecalcSplitters();
  void LayOutWallAgain();
};
