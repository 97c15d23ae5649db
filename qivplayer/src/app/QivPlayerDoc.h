#pragma once
// The record player's document: it holds no data (nothing is saved or loaded); it only lets the
// wall reach the play-control view and the record list.
#include "mfc/MfcWindows.h"

class CPlayCtrlView;
class CPlayListView;

class CQivPlayerDoc : public CDocument {
  DECLARE_DYNCREATE(CQivPlayerDoc)

 public:
  BOOL OnNewDocument() override;

  CPlayCtrlView* m_pPlayCtrlView = nullptr;
  CPlayListView* m_pPlayListView = nullptr;
};
