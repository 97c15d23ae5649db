#pragma once
// The state of one command's user-interface item (menu item, tool bar button, status pane),
// handed to ON_UPDATE_COMMAND_UI handlers, which enable, check or relabel it.
#include <windows.h>

#include "mfc/WvMfcApi.h"

class CCmdTarget;
class CMenu;
class CWnd;

class WVMFC_API CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;          // position of the item in its menu or bar
  CMenu* m_pMenu = nullptr;   // the menu holding the item, or null
  CMenu* m_pSubMenu = nullptr;  // for a submenu item: the submenu
  CWnd* m_pOther = nullptr;   // the bar holding the item, or null
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 unchecked, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(const char* text);
  // Lets the handler pass the request on to the next target of the route.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Offers the item to target's update handlers; without one, disableIfNoHandler greys an
  // item whose command nobody handles. TRUE when a handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// The refresh a frame runs when a popup menu opens: every item of popup (separators skipped; a
// submenu item by its submenu's first command) is offered to target's update handlers; with
// autoDisable, an item below the system commands that nobody handles is greyed. Handlers may
// remove items: the walk goes on after them.
WVMFC_API void AfxUpdateMenuCommands(CCmdTarget* target, CMenu* popup, BOOL autoDisable);
