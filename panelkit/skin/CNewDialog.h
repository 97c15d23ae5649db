#pragma once
// The skinned dialog page: a picture background ("bk.bmp" of the program's folder, else its
// bitmap resource, tiled) and up to 45 drawn buttons (CButtonRect) that the derived class puts
// in the slots and the base deletes. The button under the mouse glows and shows its text in a
// tip window; a click reaches DoMsgId with the button's id. Escape never closes it.
//
// The base has no message map: a derived class enters the handlers it wants (OnPaint,
// OnMouseMove, OnLButtonDown) into its own map. Works as a child page, a modeless popup and a
// modal dialog.
#include "mfc/window/CPropertyPage.h"
#include "panelkit/PanelkitApi.h"

class CButtonRect;
class CMytipDlg;

class PANELKIT_API CNewDialog : public CPropertyPage {
 public:
  // Background: bitmap 15001 (grey stripes).
  CNewDialog();
  // Background: bitmap 15002 (dark blue). parent is not used.
  CNewDialog(UINT templateId, CWnd* parent);
  ~CNewDialog() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  virtual void DoMsgId(UINT id);

  // Handlers for derived maps.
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
