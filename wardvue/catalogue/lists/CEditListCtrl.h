#pragma once
// A report list whose chosen columns are edited in place. A click on a cell of the row that
// already holds the selection, or Enter, opens an edit box over the cell; Enter writes the text
// and moves on to the next editable cell (appending an empty row after the last); Escape drops
// the typed text; Delete removes the selected rows. A browse column opens the folder picker
// instead, and the chosen folder fills the cell to its left.
#include <windows.h>

#include <vector>

#include "lists/CListEditBox.h"
#include "lists/CSortListCtrl.h"
#include "mfc/core/CString.h"

namespace catalogue {

class CEditListCtrl : public CSortListCtrl {
 public:
  static constexpr UINT kEditNextCellMessage = WM_USER + 15;
  static constexpr UINT kEditorRectMessage = WM_USER + 16;

  CEditListCtrl();
  ~CEditListCtrl() override;

  // Keep the indices ascending and once each. FALSE for a column outside the header.
  BOOL AddEditColumn(int column);
  BOOL AddBrowseColumn(int column);
  const std::vector<int>& EditColumns() const { return m_editColumns; }
  const std::vector<int>& BrowseColumns() const { return m_browseColumns; }

  // One per column from column 0: "LVCFMT_LEFT", "LVCFMT_RIGHT" or "LVCFMT_CENTER"; any other
  // text, or none, edits left-aligned.
  CStringArray m_alignments;

  CListEditBox& EditBox() { return m_editBox; }
  int CurrentRow() const { return m_row; }
  int CurrentColumn() const { return m_column; }
  bool IsEditing() const;

  virtual void DeleteSelectedRows();
  // Each character typed into the box; it may be changed.
  virtual void OnEditChar(int row, int column, UINT& character);
  // Makes the edit box, then runs the three set-up hooks in order.
  virtual BOOL CreateEditors();
  virtual void OnCreateColumns() {}
  virtual BOOL OnLoadItems() { return TRUE; }
  virtual void OnEditorsReady() {}
  // Page Up, Page Down, Up and Down in the box.
  virtual void OnNavigationKey(int, int, UINT) {}
  virtual void OnCancelEdit(int row, int column);
  virtual void OnEnterKey(int row, int column);
  virtual void OnBeginEdit(int row, int column);
  virtual void OnBeforeEndEdit(int, int) {}
  // A change of the box's text that the list did not make.
  virtual void OnEditChange(int, int) {}
  virtual void OnIdleHook() {}
  virtual void EditNextCell();
  // Keeps the box's screen rectangle; -1 when the box has no window.
  virtual LRESULT GetEditorRect();
  const CRect& EditorRect() const { return m_editorRect; }

  // Ends the edit of the current cell, writing the box's text into it when commit is set.
  void EndEdit(bool commit);

  // From the edit box.
  void EditBoxGotFocus();
  void EditBoxLostFocus(HWND next);
  void EditBoxChanged();
  void EditBoxCancelled();
  // TRUE when the list took the key.
  BOOL EditBoxKey(MSG* msg);

 protected:
  enum class Mode { kEditing, kBrowsing };

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The folder picker, starting at start; FALSE when it was cancelled. Tests drive the real one.
  virtual BOOL PickFolder(const CString& start, CString& chosen);

  void OnLButtonDown(UINT flags, CPoint point);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  void OnRowDeleted(NMHDR* header, LRESULT* result);
  LRESULT OnEditNextCellMessage(WPARAM, LPARAM);
  LRESULT OnEditorRectMessage(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  static BOOL AddColumn(std::vector<int>& columns, int column, int headerColumns);
  int HeaderColumnCount() const;
  // The mode of a column: browsing when it is a browse column, editing when it is an edit column.
  bool LookUp(int column, Mode* mode) const;
  void BeginEdit(int row, int column);
  void Browse(int row, int column);
  void OpenCell(int row, int column, Mode mode);
  void LeaveEditor();

  CListEditBox m_editBox;
  std::vector<int> m_editColumns;
  std::vector<int> m_browseColumns;
  int m_row = 0;
  int m_column = -1;
  int m_position = -1;  // of the current column among the edit columns
  Mode m_mode = Mode::kEditing;
  bool m_ending = false;
  CRect m_editorRect;
};

}  // namespace catalogue
