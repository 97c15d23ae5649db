#pragma once
// The record player's caption bar: logo, title and version, minimise, maximise/restore and close
// buttons. Dragging it moves the window; a double click toggles maximised.
#include "controls/SkinButton.h"
#include "mfc/MfcWindows.h"

class CMainFrame;

class CTitleView : public CFormView {
  DECLARE_DYNCREATE(CTitleView)

 public:
  static constexpr const char* kVersion = "V1.13.08.01";

  CTitleView();

  void LayoutButtons();
  void ToggleMaximize();
  // 0 shows the maximise look, 1 the restore look.
  int IsRestoreLook() const { return m_restoreLook; }
  // "#0023", a blank and the version.
  static CString TitleText();

  CSkinButton m_spacer;
  CSkinButton m_minimize;
  CSkinButton m_maximize;
  CSkinButton m_close;
  CToolTipCtrl m_tips;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMinimize();
  void OnMaximize();
  void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  CMainFrame* Frame() const;
  int m_restoreLook = 0;
};
