#pragma once
// A view: a child window of a frame (or a splitter pane) that shows a document. Views are
// made by their run-time class (DECLARE_DYNCREATE in the derived class), attach themselves to
// the creation context's document, draw in OnDraw and delete themselves when their window
// goes. Commands reach a view first when it is the frame's active view; then its document.
#include "mfc/window/CWnd.h"

class CDocument;
struct CCreateContext;

class WVMFC_API CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;

  virtual void OnDraw(CDC* dc) = 0;
  // At the frame's first showing, and after each new or opened document.
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnActivateView(BOOL activate, CView* activatedView, CView* deactivatedView);
  virtual void OnPrepareDC(CDC* dc, void* info = nullptr);

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void PostNcDestroy() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Handlers (derived maps may name them; call them from overrides).
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

  CDocument* m_pDocument = nullptr;

  DECLARE_MESSAGE_MAP()

 protected:
  CView();
  CCreateContext* m_pCreateContext = nullptr;  // only while the window is being made
};
