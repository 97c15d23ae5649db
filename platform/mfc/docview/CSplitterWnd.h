#pragma once
// A static splitter: a grid of panes (views made by run-time class, or nested splitters made
// with the pane's id) separated by gaps. Rows and columns but the last take their ideal size
// (none when it is below their minimum, and never more than is left); the last takes the
// rest, or gives it to the one before when that is below its own minimum. A gap follows every
// row and column but the last, even after a hidden one. The mouse resizes rows and columns by
// dragging a gap; a derived class can change the gaps, the hit test and the drawing.
#include <vector>

#include "mfc/window/CWnd.h"

struct CCreateContext;

class WVMFC_API CSplitterWnd : public CWnd {
  DECLARE_DYNCREATE(CSplitterWnd)

 public:
  enum HitTestValue { noHit = 0, vSplitterBar1 = 101, hSplitterBar1 = 201 };
  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

  CSplitterWnd();
  ~CSplitterWnd() override;

  BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  // Makes the pane's view; its initial size becomes the row's and column's ideal size.
  virtual BOOL CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize,
                          CCreateContext* context);

  int GetRowCount() const { return static_cast<int>(m_rowInfo.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columnInfo.size()); }
  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int column, int& current, int& minimum) const;
  void SetColumnInfo(int column, int ideal, int minimum);
  CWnd* GetPane(int row, int column) const;
  int IdFromRowCol(int row, int column) const;
  BOOL IsChildPane(CWnd* window, int* row, int* column) const;

  // Places every pane from the ideal sizes and the window's size.
  virtual void RecalcLayout();
  // vSplitterBar1 + n for the gap after column n, hSplitterBar1 + n after row n, else noHit.
  virtual int HitTest(CPoint point) const;
  virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);

  // Commands of the panes that nobody here takes go on to the frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnCaptureChanged(CWnd* window);

  DECLARE_MESSAGE_MAP()

 protected:
  struct CRowColInfo {
    int nMinSize = 0;
    int nIdealSize = 0;
    int nCurSize = 0;
  };

  static void LayoutAxis(std::vector<CRowColInfo>& infos, int total, int gap);
  // The gap after row or column index (client coordinates).
  CRect GapRect(bool afterRow, int index) const;

  std::vector<CRowColInfo> m_rowInfo;
  std::vector<CRowColInfo> m_columnInfo;
  int m_cxSplitterGap = 4;  // space between columns
  int m_cySplitterGap = 4;  // space between rows
  int m_cxBorder = 0;       // inset of each pane in its cell
  int m_cyBorder = 0;

 private:
  int m_tracking = noHit;
  int m_trackOrigin = 0;
  int m_trackStartSize = 0;
};
