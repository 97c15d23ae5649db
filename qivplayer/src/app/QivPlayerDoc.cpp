/*
 * Looks through the document's views for the controls and the list and keeps plain pointers to
 * them, so the views must be attached before OnNewDocument runs.
 */
#include "app/QivPlayerDoc.h"

#include "views/PlayCtrlView.h"
#include "views/PlayListView.h"

IMPLEMENT_DYNCREATE(CQivPlayerDoc, CDocument)

BOOL CQivPlayerDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  POSITION position = GetFirstViewPosition();
  while (position) {
    CView* view = GetNextView(position);
    if (auto* controls = dynamic_cast<CPlayCtrlView*>(view)) m_pPlayCtrlView = controls;
    if (auto* list = dynamic_cast<CPlayListView*>(view)) m_pPlayListView = list;
  }
  return TRUE;
}
