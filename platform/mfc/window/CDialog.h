#pragma once
// A dialog from a template resource (looked up along the resource chain): modal (DoModal runs
// the layer's own loop, so PreTranslateMessage sees every message) or modeless (Create).
// Enter and Escape reach OnOK and OnCancel through the dialog manager (IsDialogMessage, from
// PreTranslateMessage); OnOK collects the controls (UpdateData) before it ends the dialog.
#include "mfc/window/CWnd.h"

class WVMFC_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modeless: the template's style decides whether it is a child or a popup; a popup without a
  // parent is owned by the main window.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  void EndDialog(int result);

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT rect) const;

  UINT m_nIDHelp = 0;  // the template id
  CWnd* m_pParentWnd = nullptr;

  virtual void OnOK();
  virtual void OnCancel();

  DECLARE_MESSAGE_MAP()

 protected:
  // The window that owns a modal run (disabled while the dialog runs).
  HWND PreModalOwner() const;
  BOOL RunModalLoop();

  int m_nModalResult = -1;
  BOOL m_bModal = FALSE;
  BOOL m_bContinueModal = FALSE;
};
