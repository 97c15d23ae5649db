/*
 * Ties a window to a document and a frame. Create keeps the creation context, and OnCreate uses it
 * to join the document. A paint goes through OnPrepareDC, then OnDraw on the same DC. Commands try
 * the window's own handlers first and the document second. At the end OnDestroy leaves the frame,
 * PostNcDestroy deletes the object and the destructor leaves the document.
 */
#include "mfc/docview/CView.h"

#include "mfc/docview/CCreateContext.h"
#include "mfc/docview/CDocument.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/gdi/CPaintDC.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                   CWnd* parent, UINT id, void* context) {
  // Must be set before CWnd::Create: WM_CREATE arrives during that call, and OnCreate reads the
  // context there.
  m_pCreateContext = static_cast<CCreateContext*>(context);
  return CWnd::Create(className, windowName, style, rect, parent, id, context);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) {
    // Windows takes a system colour as a class brush only as its index plus one.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  }
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (m_pCreateContext && m_pCreateContext->m_pCurrentDoc) {
    m_pCreateContext->m_pCurrentDoc->AddView(this);
  }
  m_pCreateContext = nullptr;
  return 0;
}

void CView::OnDestroy() {
  // The frame must let go of the view here, while the object still exists; PostNcDestroy deletes
  // it afterwards.
  if (CFrameWnd* frame = GetParentFrame()) {
    if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  }
  CWnd::OnDestroy();
}

// The object must come from new, and nothing may touch it after this call.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, void*) {}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
  const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  // A click makes the view the frame's active view (the first target of commands) and gives it
  // the keyboard, unless the view or one of its children has it already (a click on a child
  // control leaves the focus to the control).
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
  const HWND focus = ::GetFocus();
  if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
  return result;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
