#pragma once
// A dialog page. The suite has no property sheets: a page is used on its own, as a child page
// (Create with a child template), a modeless popup or a modal dialog (DoModal).
#include "mfc/window/CDialog.h"

class WVMFC_API CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage();
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  UINT m_nIDCaption = 0;  // a string-table caption, 0 for the template's own
};
