#pragma once
// A status bar: panes with ids (indicators), widths and styles. Pane 0 usually stretches
// (SBPS_STRETCH) and shows messages; indicator panes show the text of their string id while
// their update handler enables them (the frame enables ID_INDICATOR_CAPS/NUM/SCRL by the keys).
// Texts are UTF-8.
#include <vector>

#include "mfc/docview/CControlBar.h"

class WVMFC_API CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  CStatusBar() = default;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT id = AFX_IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);

  // One pane per id; ID_SEPARATOR panes start empty. The first pane stretches.
  BOOL SetIndicators(const UINT* ids, int count);
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const;
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  int GetCount() const { return static_cast<int>(m_panes.size()); }

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  void OnSize(UINT type, int cx, int cy);

  DECLARE_MESSAGE_MAP()

 protected:
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    CString text;
  };
  // Gives the control the panes' edges and shown texts.
  void UpdateParts();
  void ShowPaneText(int index);

  std::vector<Pane> m_panes;
};
