#pragma once
// The record list pane beside the wall: folder choice, device and time filters, the tree of
// found records, the play mode and Refresh. This part builds the pane (controls, pictures,
// colours, texts, tips and layout); finding and handing out records comes with playback.
#include "controls/ColorTextButton.h"
#include "controls/SkinButton.h"
#include "mfc/MfcWindows.h"

class CPlayListView : public CFormView {
  DECLARE_DYNCREATE(CPlayListView)

 public:
  CPlayListView();
  ~CPlayListView() override;

  void LayoutControls();
  // Reads the record folder of the current language's file into the folder box.
  void LoadFolderSetting();

  // Starts as ".\Record\"; the folder setting replaces it.
  CString m_recordFolder = ".\\Record\\";
  // -1 while a tree item is dragged, else 0; the dragged item's text or path.
  int m_dragState = 0;
  CString m_dragText;

  CComboBox m_folders;
  CDateTimeCtrl m_from;
  CDateTimeCtrl m_to;
  CTreeCtrl m_tree;
  CSkinButton m_refresh;
  CColorTextButton m_search;
  CToolTipCtrl m_tips;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CBrush m_background;
};
