#pragma once
// A tab control; tab texts are UTF-8.
#include <windows.h>
#include <commctrl.h>

#include "mfc/window/CWnd.h"

class CImageList;

class WVMFC_API CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  CTabCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertItem(int index, const char* text);
  int InsertItem(int index, const char* text, int image);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetItemCount() const;
  CString GetItemText(int index) const;
  BOOL GetItemRect(int index, LPRECT rect) const;
  // larger FALSE: the display area inside a window rectangle; TRUE: the reverse.
  void AdjustRect(BOOL larger, LPRECT rect);
  CSize SetItemSize(CSize size);
  int HitTest(TCHITTESTINFO* info) const;
  CImageList* SetImageList(CImageList* list);
};
