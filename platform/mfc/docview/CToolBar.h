#pragma once
// A tool bar of a frame or any window: buttons from a TOOLBAR resource (ids and image size)
// with the bitmap of the same id, or set one by one; image lists and extended styles
// (drop-down arrows) through GetToolBarCtrl. Clicks send WM_COMMAND with the button's id to the
// bar's parent; drop-down arrows send TBN_DROPDOWN. At idle time the buttons follow their
// update handlers (CCmdUI) along the frame's command route.
#include <vector>

#include "mfc/gdi/CBitmap.h"
#include "mfc/docview/CControlBar.h"
#include "mfc/controls/CToolBarCtrl.h"

// Button styles as GetButtonStyle/SetButtonStyle take them: the button's style in the low
// word, its state in the high word (TBBS_DISABLED is set while the button is disabled).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)

class WVMFC_API CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT id = AFX_IDW_TOOLBAR);
  // ctrlStyle: TBSTYLE_* of the control; style: WS_* and CBRS_* of the bar.
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);

  // Buttons and image size from the TOOLBAR resource id, images from the bitmap id.
  BOOL LoadToolBar(UINT id);
  BOOL LoadBitmap(UINT id);
  // ids: command ids, ID_SEPARATOR for a separator; buttons take the images in order.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);
  void SetHeight(int height) { m_nHeight = height; }

  int GetCount() const;
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  BOOL SetButtonText(int index, const char* text);
  CToolBarCtrl& GetToolBarCtrl() const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  CBitmap m_bitmap;
  int m_nHeight = -1;
  CSize m_imageSize{16, 15};
  mutable CToolBarCtrl m_control;  // the same window seen as the control (not its object)
};
