#pragma once
// The edit box a grid puts over a cell while its text is edited. Enter, Tab and leaving the box
// commit, Escape drops the change; the box tells its grid by a posted message, so the grid
// takes it down outside the box's own message handling.
#include "mfc/controls/CEdit.h"

// Posted to the grid: wParam the edit's generation, lParam 1 to keep the text, 0 to drop it.
constexpr UINT WM_GRID_EDIT_ENDED = WM_APP + 0x3A0;

class CGridInPlaceEdit : public CEdit {
 public:
  // A password cell's editor hides the characters.
  BOOL Open(CWnd* grid, const RECT& rect, const char* text, HFONT font, BOOL password, UINT generation);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void End(BOOL commit);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT key, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWindow);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  HWND m_grid = nullptr;
  UINT m_generation = 0;
  bool m_ended = false;
};
