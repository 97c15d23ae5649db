/*
 * Walks the bar's buttons and offers each to the update handlers of the bar's owner, then to those
 * of the frame's route. When neither has one, the button is enabled by whether a command handler
 * exists. ButtonState turns a handler's calls into tool bar messages.
 */
#include "panes/CControlViewToolBar.h"

#include "mfc/app/CCmdUI.h"
#include "mfc/docview/CFrameWnd.h"

namespace {

// A button of the bar as an update handler sees it.
class ButtonState : public CCmdUI {
 public:
  explicit ButtonState(HWND bar) : bar_(bar) {}
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    ::SendMessageW(bar_, TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
  }
  void SetCheck(int check) override {
    ::SendMessageW(bar_, TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0));
  }
  void SetText(const char*) override {}

 private:
  HWND bar_;
};

bool CarriesOut(CCmdTarget* target, UINT id) {
  // Given a handler info to fill, OnCmdMsg only reports whether a handler exists and does not run
  // it.
  AFX_CMDHANDLERINFO probe{nullptr, nullptr};
  return target && target->OnCmdMsg(id, CN_COMMAND, nullptr, &probe);
}

}  // namespace

void CControlViewToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CWnd* owner = GetOwner();
  ButtonState button(m_hWnd);
  button.m_pOther = this;
  button.m_nIndexMax = static_cast<UINT>(GetCount());
  for (button.m_nIndex = 0; button.m_nIndex < button.m_nIndexMax; ++button.m_nIndex) {
    const UINT id = GetItemID(static_cast<int>(button.m_nIndex));
    if (id == ID_SEPARATOR) continue;
    button.m_nID = id;
    // FALSE keeps DoUpdate from greying a button without a handler here, before the frame's route
    // has been asked.
    if (owner && button.DoUpdate(owner, FALSE)) continue;
    if (target && button.DoUpdate(target, FALSE)) continue;
    if (disableIfNoHandler) button.Enable(CarriesOut(owner, id) || CarriesOut(target, id));
  }
}
