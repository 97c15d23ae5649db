/*
 * Shows log lines in a three-column report list that fills the page. ShowLines() empties the list
 * and adds a whole set through AddLine(), which also takes single new lines and scrolls to each;
 * both do nothing until OnCreate() has built the list.
 */
#include "VideoWndLogViewerPage.h"

#include <commctrl.h>

#include "LogSink.h"

namespace tolvakit {

BEGIN_MESSAGE_MAP(CVideoWndLogViewerPage, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CVideoWndLogViewerPage::Create(CWnd* parent, const RECT& rect, UINT id) {
  // Created without WS_VISIBLE, so the page stays hidden until the host shows it.
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

int CVideoWndLogViewerPage::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (!list_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, client, this, kListId))
    return -1;
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list_.InsertColumn(0, "Level", LVCFMT_LEFT, 70);
  list_.InsertColumn(1, "Time", LVCFMT_LEFT, 140);
  list_.InsertColumn(2, "Text", LVCFMT_LEFT, 400);
  return 0;
}

void CVideoWndLogViewerPage::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (list_.GetSafeHwnd()) list_.MoveWindow(0, 0, cx, cy);
}

void CVideoWndLogViewerPage::ShowLines(const std::vector<ViewLogLine>& lines) {
  if (!list_.GetSafeHwnd()) return;
  // Without this the list could repaint for every row added; the Invalidate() at the end then
  // draws the result once.
  list_.SendMessage(WM_SETREDRAW, FALSE);
  list_.DeleteAllItems();
  for (const ViewLogLine& line : lines) AddLine(line);
  list_.SendMessage(WM_SETREDRAW, TRUE);
  list_.Invalidate();
}

void CVideoWndLogViewerPage::AddLine(const ViewLogLine& line) {
  if (!list_.GetSafeHwnd()) return;
  char when[32] = "";
  std::tm local{};
  // A time that cannot be converted leaves when empty, and the row is still added.
  if (localtime_s(&local, &line.time) == 0) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  const int item = list_.InsertItem(list_.GetItemCount(), LogLevelName(line.level));
  list_.SetItemText(item, 1, when);
  list_.SetItemText(item, 2, line.text.c_str());
  list_.SetItemData(item, static_cast<DWORD_PTR>(line.level & 0xFFFF));
  list_.EnsureVisible(item, FALSE);
}

}  // namespace tolvakit
