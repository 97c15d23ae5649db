/*
 * Declares a stateless wrapper whose calls act directly on the edit window, so the window must
 * exist before they are used.
 */
#pragma once
// An edit control; texts are UTF-8 (limits count characters, as the control does).
#include "mfc/window/CWnd.h"

class WVMFC_API CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  CEdit() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The default of 0 asks for the largest limit, not for an empty field.
  void LimitText(int maxChars = 0);
  void SetLimitText(UINT maxChars);
  UINT GetLimitText() const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  int GetLineCount() const;
  void SetPasswordChar(wchar_t character);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void SetMargins(UINT left, UINT right);
  // Deletes the selection without touching the clipboard, unlike Cut.
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
};
