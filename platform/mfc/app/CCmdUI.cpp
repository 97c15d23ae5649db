#include "mfc/app/CCmdUI.h"

#include "mfc/app/CCmdTarget.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/core/TextEdge.h"

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    if (m_pSubMenu) return;  // a submenu item follows its first command only when asked to
    ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex,
                     MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu && !m_pSubMenu) {
    ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex,
                    MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(const char* text) {
  if (!m_pMenu || m_pSubMenu) return;
  const UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) &
                     (MF_CHECKED | MF_DISABLED | MF_GRAYED);
  ::ModifyMenuW(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID,
                AfxWide(text).c_str());
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (m_nID == 0 || !target) return TRUE;
  m_bEnableChanged = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    // Grey the item unless some target of the route handles the command itself.
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}

void AfxUpdateMenuCommands(CCmdTarget* target, CMenu* popup, BOOL autoDisable) {
  if (!target || !popup || !popup->m_hMenu) return;
  CCmdUI item;
  item.m_pMenu = popup;
  item.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
  for (item.m_nIndex = 0; item.m_nIndex < item.m_nIndexMax; ++item.m_nIndex) {
    UINT id = popup->GetMenuItemID(static_cast<int>(item.m_nIndex));
    if (id == 0) continue;  // separator
    item.m_pSubMenu = nullptr;
    if (id == static_cast<UINT>(-1)) {
      // A submenu item follows the first command of its submenu.
      CMenu* sub = popup->GetSubMenu(static_cast<int>(item.m_nIndex));
      if (!sub || sub->GetMenuItemCount() == 0) continue;
      id = sub->GetMenuItemID(0);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;
      item.m_pSubMenu = sub;
    }
    item.m_nID = id;
    item.DoUpdate(target, autoDisable && id < 0xF000);
    // A handler may have removed items: keep the walk on the items that are left.
    const UINT count = static_cast<UINT>(popup->GetMenuItemCount());
    if (count < item.m_nIndexMax) {
      item.m_nIndex -= item.m_nIndexMax - count;
      item.m_nIndexMax = count;
    }
  }
}
