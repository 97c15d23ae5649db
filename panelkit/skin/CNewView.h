#pragma once
// The skinned view of a frame: the same background, drawn buttons, glow, tip and clicks as
// CNewDialog (background bitmap 15002). The derived view makes its buttons in InitUI, which
// OnCreate calls once the window exists; OnDraw stays for the derived view.
#include "mfc/docview/CView.h"
#include "panelkit/PanelkitApi.h"

class CButtonRect;
class CMytipDlg;

class PANELKIT_API CNewView : public CView {
  DECLARE_DYNAMIC(CNewView)

 public:
  CNewView();
  ~CNewView() override;

  virtual void InitUI();
  virtual void DoMsgId(UINT id);
  virtual void OnCancel();
  virtual void OnOK();

  // Handlers for derived maps.
  int OnCreate(LPCREATESTRUCTA cs);
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnShowIconCallBack(WPARAM wParam, LPARAM lParam);
  void SetTipText(const char* text);
  void ShowDlgExeICON(CWnd* window, int show);
  // Puts button in the slot, deleting the one there (and forgetting it as hover button).
  void ReplaceButton(int slot, CButtonRect* button);

  CButtonRect* m_pButtonRect[45];
  CButtonRect* m_pHoverButton = nullptr;
  int m_bFrame = 0;
  UINT m_nBkBitmap;
  CString m_strBkFile;
  CMytipDlg* m_pTipDlg = nullptr;
  char m_szTipText[500];

 private:
  void DeleteButtons();
  void DrawTipText();
};
