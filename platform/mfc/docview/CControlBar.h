#pragma once
// A bar along an edge of a frame (tool bar, status bar): the frame's RecalcLayout gives each
// visible bar the size CalcFixedLayout asks for along the edge its style names (CBRS_ALIGN_*),
// in the order the bars were made. At idle time a bar updates its items through the command
// route of its frame (OnUpdateCmdUI). Docking and floating belong to the docking kit.
#include "mfc/window/CWnd.h"

class CFrameWnd;

class WVMFC_API CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  ~CControlBar() override;

  // Height of a horizontal bar (width of a vertical one) in the size's matching field.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  // Kept for the docking kit; a plain frame does not dock.
  void EnableDocking(DWORD style) { m_dwDockStyle = style; }

  LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  int m_cxLeftBorder = 0;
  int m_cxRightBorder = 0;
  int m_cyTopBorder = 1;
  int m_cyBottomBorder = 1;

  DECLARE_MESSAGE_MAP()

 protected:
  CControlBar();
};
