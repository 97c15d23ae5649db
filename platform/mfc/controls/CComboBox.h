/*
 * Declares a thin, stateless wrapper over the combo box window: items are addressed by zero-based
 * index, and an index may shift after an insertion or deletion.
 */
#pragma once
// A combo box; item texts are UTF-8.
#include "mfc/core/CString.h"
#include "mfc/window/CWnd.h"

class WVMFC_API CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  CComboBox() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int FindString(int startAfter, const char* text) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* text);
  // Attaches one pointer-sized value to an item. The Ptr forms below use the same slot, so setting
  // one overwrites the other.
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int SetItemDataPtr(int index, void* data);
  void* GetItemDataPtr(int index) const;
  BOOL GetDroppedState() const;
  void ShowDropDown(BOOL show = TRUE);
  int SetDroppedWidth(UINT width);
  BOOL LimitText(int maxChars);
  BOOL SetEditSel(int start, int end);
};
