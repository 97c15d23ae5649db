/*
 * Narrows both splitter gaps to one pixel and reads the ideal pane sizes from the base class's row
 * and column tables.
 */
#include "controls/SplitterWndEx.h"

IMPLEMENT_DYNCREATE(CSplitterWndEx, CSplitterWnd)

CSplitterWndEx::CSplitterWndEx() {
  m_cxSplitterGap = 1;
  m_cySplitterGap = 1;
}

int CSplitterWndEx::GetRowIdeal(int row) const {
  return m_rowInfo.at(static_cast<size_t>(row)).nIdealSize;
}

int CSplitterWndEx::GetColumnIdeal(int column) const {
  return m_columnInfo.at(static_cast<size_t>(column)).nIdealSize;
}
