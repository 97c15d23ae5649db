#pragma once
// The in-place edit box of an editable list: a hidden single-line edit, child of the list, that
// hands its focus changes, text changes, typed characters and keys to the list.
#include <windows.h>

#include "mfc/controls/CEdit.h"
#include "mfc/gdi/CFont.h"

namespace catalogue {

class CEditListCtrl;

class CListEditBox : public CEdit {
 public:
  static constexpr UINT kControlId = 50000;
  // Sent to the box: the typed text is dropped and the box hides.
  static constexpr UINT kCancelMessage = WM_USER + 17;

  explicit CListEditBox(CEditListCtrl& list) : m_list(list) {}

  // A hidden box with the given alignment (ES_LEFT, ES_CENTER or ES_RIGHT).
  BOOL CreateBox(DWORD alignment);
  BOOL PreTranslateMessage(MSG* msg) override;

  // Whether leaving the box writes its text into the cell.
  bool m_commit = false;
  // True while the list itself puts text into the box (no change is reported then).
  bool m_settingText = false;

 protected:
  void OnSetFocus(CWnd* previous);
  void OnKillFocus(CWnd* next);
  void OnTextChange();
  LRESULT OnCancelMessage(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // The box's own face where the system has it, else the list's font (the dialog's).
  void ChooseFont();

  CEditListCtrl& m_list;
  CFont m_font;
};

}  // namespace catalogue
