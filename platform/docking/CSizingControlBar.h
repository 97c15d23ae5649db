#pragma once
// A control bar that docks at an edge of its frame with a width (or height) the operator can
// drag, carries a caption strip with its title (the gripper) and a close button, and can float
// in a small frame of its own and dock again. Its frame lays it out like any control bar.
//
// Floating: FloatBar (or the frame's FloatControlBar), a double click on the caption strip, or
// dragging the strip away. Docking again: DockBar, a double click on the floating frame's
// caption, or moving that frame onto the dock edge.
#include "docking/CFloatingBarFrame.h"
#include "mfc/docview/CControlBar.h"

class CFrameWnd;

// The side edges the layer's resource header leaves out.
#ifndef CBRS_LEFT
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#endif

class CSizingControlBar : public CControlBar {
 public:
  // Non-client hit codes of the caption strip's buttons (HTCLOSE is the system's).
  static constexpr UINT kHitAutoHide = 25;
  static constexpr int kCaptionHeight = 18;
  static constexpr int kEdgeWidth = 4;

  CSizingControlBar();
  ~CSizingControlBar() override;

  // The frame is the dock site. style: WS_* plus the edge, CBRS_LEFT (default), CBRS_RIGHT,
  // CBRS_TOP or CBRS_BOTTOM; with a gripper the caption strip shows. The default size is the
  // docked width (left and right) or height (top and bottom) and the floating client size.
  BOOL Create(const char* title, CWnd* parent, CSize defaultSize, BOOL hasGripper, UINT id,
              DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT);

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  BOOL IsFloating() const { return m_floating; }
  BOOL IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
  CFrameWnd* GetDockSite() const { return m_dockSite; }
  // The small frame the bar floats in; null while docked.
  CWnd* GetFloatingFrame() { return m_floating ? &m_floatFrame : nullptr; }
  const CString& GetTitle() const { return m_title; }
  CSize GetDefaultSize() const { return m_defaultSize; }
  // The docked width (left, right) or height (top, bottom).
  int GetDockedExtent() const { return m_dockedExtent; }
  void SetDockedExtent(int extent);

  // screenPoint: the floating frame's top-left corner.
  BOOL FloatBar(CPoint screenPoint);
  BOOL DockBar();

 protected:
  // Called each time the bar has gone floating, with its new (shown) floating frame.
  virtual void OnFloat(CWnd* floatingFrame);
  // The caption strip's auto-hide button (hit code kHitAutoHide); none in a plain bar.
  virtual BOOL HasAutoHideButton() const { return FALSE; }
  virtual void OnAutoHideButton() {}

  CRect CaptionRect() const;  // window coordinates
  CRect ButtonRect(int fromRight) const;
  UINT InnerEdgeHit() const;
  void DrawCaption(CDC* dc);
  void RelayoutSite();

  void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  void OnNcPaint();
  LRESULT OnNcHitTest(CPoint point);
  void OnNcLButtonDown(UINT hitTest, CPoint point);
  void OnNcLButtonDblClk(UINT hitTest, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnCaptureChanged(CWnd* window);
  void OnShowWindow(BOOL show, UINT status);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

  enum class Tracking { None, Sizing, Dragging };

  CString m_title;
  CFrameWnd* m_dockSite = nullptr;
  CSize m_defaultSize;
  int m_dockedExtent = 0;
  BOOL m_hasGripper = FALSE;
  BOOL m_floating = FALSE;
  CFloatingBarFrame m_floatFrame;
  Tracking m_tracking = Tracking::None;
  CPoint m_trackStart;  // screen
  int m_trackStartExtent = 0;

  friend class CFloatingBarFrame;
};
