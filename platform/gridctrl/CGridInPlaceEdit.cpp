/*
 * Runs one edit of a grid cell's text. Open makes the box over the cell with the old text
 * selected; an ending key or the loss of focus then calls End, which posts the outcome to the
 * grid. The ending keys are caught both before dialog translation and in OnKeyDown, which also
 * serves message loops that skip PreTranslateMessage. Only the first End after Open posts, so the
 * focus loss that follows Enter or Escape cannot turn a dropped edit into a kept one.
 */
#include "gridctrl/CGridInPlaceEdit.h"

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BOOL CGridInPlaceEdit::Open(CWnd* grid, const RECT& rect, const char* text, HFONT font, BOOL password,
                            UINT generation) {
  m_grid = grid->m_hWnd;
  // Sent back with the end message, so the grid can tell a late message of an earlier edit from
  // one of the current edit.
  m_generation = generation;
  m_ended = false;
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT;
  if (password) style |= ES_PASSWORD;
  if (!Create(style, rect, grid, 0xFFFE)) return FALSE;
  if (password) SetPasswordChar(L'*');
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowText(text);
  // With everything selected, the first typed character replaces the old text.
  SetSel(0, -1);
  SetFocus();
  return TRUE;
}

void CGridInPlaceEdit::End(BOOL commit) {
  // Checked and set before posting, so later calls for the same edit do nothing.
  if (m_ended || !m_grid) return;
  m_ended = true;
  ::PostMessageW(m_grid, WM_GRID_EDIT_ENDED, m_generation, commit ? 1 : 0);
}

// Dialogs and frames would take Enter and Escape as their own commands: the box keeps them.
BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_TAB)) {
    End(msg->wParam != VK_ESCAPE);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

void CGridInPlaceEdit::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE) {
    End(key != VK_ESCAPE);
    return;
  }
  Default();
}

void CGridInPlaceEdit::OnChar(UINT key, UINT, UINT) {
  if (key == '\r' || key == '\t' || key == 0x1B) return;  // no beep for the keys that end it
  Default();
}

void CGridInPlaceEdit::OnKillFocus(CWnd*) {
  // The edit control first does its own focus handling, such as removing the caret.
  Default();
  End(TRUE);
}

// Adds to the control's own answer instead of replacing it, so flags such as DLGC_HASSETSEL stay.
UINT CGridInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS | static_cast<UINT>(Default()); }
