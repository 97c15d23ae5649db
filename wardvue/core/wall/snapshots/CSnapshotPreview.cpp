/*
 * Show swaps the held picture and marks the area for repaint; OnPaint then fills it black and
 * draws the picture over that, so OnEraseBkgnd skips the separate erase that would flicker.
 */
#include "wall/snapshots/CSnapshotPreview.h"

#include "mfc/gdi/CPaintDC.h"

BEGIN_MESSAGE_MAP(CSnapshotPreview, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSnapshotPreview::Show(const CString& path) {
  m_picture.Release();
  if (!path.IsEmpty()) m_picture.LoadFromFile(path);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CSnapshotPreview::OnEraseBkgnd(CDC*) { return TRUE; }

void CSnapshotPreview::OnPaint() {
  CPaintDC dc(this);
  RECT area;
  GetClientRect(&area);
  FillRect(dc.GetSafeHdc(), &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (!m_picture.IsEmpty()) m_picture.Draw(dc.GetSafeHdc(), area.left, area.top, area.right, area.bottom);
}
