#pragma once
// A view made from a dialog template (as a child, whatever the template's style): its controls
// are the dialog's; UpdateData fills them at the first update; Tab and the like work (dialog
// keys).
#include "mfc/docview/CView.h"

class WVMFC_API CFormView : public CView {
  DECLARE_DYNAMIC(CFormView)

 public:
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  UINT m_nIDHelp;  // the template id

 protected:
  explicit CFormView(UINT templateId);
};
