/*
 * Declares a CWnd-derived wrapper that holds no button data itself; the toolbar window does.
 * Create must come before the other calls when the object makes its own window.
 */
#pragma once
// The common toolbar control's own members, as CToolBar::GetToolBarCtrl gives them.
#include <windows.h>
#include <commctrl.h>

#include "mfc/window/CWnd.h"

// A forward declaration is enough here, since the class appears only as a pointer.
class CImageList;

class WVMFC_API CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)

 public:
  CToolBarCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  CImageList* SetImageList(CImageList* list);
  CImageList* SetHotImageList(CImageList* list);
  CImageList* SetDisabledImageList(CImageList* list);
  CImageList* GetImageList() const;
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;
  int GetButtonCount() const;
  // index is a position, unlike the id taken by the state calls below.
  BOOL GetButton(int index, TBBUTTON* button) const;
  BOOL EnableButton(int id, BOOL enable = TRUE);
  BOOL CheckButton(int id, BOOL check = TRUE);
  BOOL HideButton(int id, BOOL hide = TRUE);
  BOOL IsButtonEnabled(int id) const;
  BOOL IsButtonChecked(int id) const;
  BOOL GetItemRect(int index, LPRECT rect) const;
  BOOL SetButtonSize(CSize size);
  BOOL SetBitmapSize(CSize size);
  int CommandToIndex(UINT id) const;
  CWnd* GetToolTips() const;
};
