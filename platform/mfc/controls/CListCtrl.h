/*
 * Declares the list view wrapper, which keeps no fields of its own: rows, columns and selection
 * live in the window. Rows and columns are addressed by zero-based index, and sub-item 0 is the
 * item itself. A report is usually built by inserting columns, then inserting a row and filling
 * its other cells with SetItemText, using the index that InsertItem returned because sorting may
 * place the row elsewhere.
 */
#pragma once
// A list view control (report view with columns, items, sub-items, item data, images). Texts
// are UTF-8; the LVITEM and LVCOLUMN structures are the narrow ones with UTF-8 texts.
#include <windows.h>
#include <commctrl.h>

#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CString.h"
#include "mfc/window/CWnd.h"

// A forward declaration is enough here, as the class appears just as a pointer.
class CImageList;

class WVMFC_API CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;

  // The -1 defaults leave width and sub-item out of the request.
  int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                   int subItem = -1);
  int InsertColumn(int column, const LVCOLUMNA* info);
  BOOL DeleteColumn(int column);
  BOOL SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  CWnd* GetHeaderCtrl() const;

  int InsertItem(int item, const char* text);
  int InsertItem(int item, const char* text, int image);
  int InsertItem(UINT mask, int item, const char* text, UINT state, UINT stateMask, int image,
                 LPARAM param);
  int InsertItem(const LVITEMA* item);
  BOOL SetItem(const LVITEMA* item);
  BOOL SetItem(int item, int subItem, UINT mask, const char* text, int image, UINT state,
               UINT stateMask, LPARAM param);
  // pszText receives UTF-8 (at most cchTextMax bytes with the terminating zero).
  BOOL GetItem(LVITEMA* item) const;
  BOOL SetItemText(int item, int subItem, const char* text);
  CString GetItemText(int item, int subItem) const;
  // Cuts the text to fit size bytes and returns the length stored, or 0 for a null buffer or a
  // size below 1.
  int GetItemText(int item, int subItem, char* buffer, int size) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const;
  BOOL SetCheck(int item, BOOL check = TRUE);
  BOOL GetCheck(int item) const;
  int GetItemCount() const;
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetNextItem(int item, int flags) const;
  // Begins a walk over the selected rows; pass the position to GetNextSelectedItem while it is not
  // null.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int item);
  BOOL EnsureVisible(int item, BOOL partialOk);
  BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int item, int subItem, int area, CRect& rect) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LVHITTESTINFO* info);
  // The search starts after the given row, so -1 includes row 0.
  int FindItem(const LVFINDINFOA* find, int start = -1) const;
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
  CImageList* SetImageList(CImageList* list, int which);
  CImageList* GetImageList(int which) const;
  BOOL SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  BOOL SetTextBkColor(COLORREF color);
  BOOL SetTextColor(COLORREF color);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL RedrawItems(int first, int last);
  BOOL Update(int item);
  int GetStringWidth(const char* text) const;
};
