#include "mfc/docview/CFrameWnd.h"

#include <commctrl.h>

#include "mfc/app/CCmdUI.h"
#include "mfc/docview/CControlBar.h"
#include "mfc/docview/CCreateContext.h"
#include "mfc/docview/CDocTemplate.h"
#include "mfc/docview/CDocument.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/docview/CView.h"
#include "mfc/app/CWinApp.h"
#include "mfc/app/ResourceChain.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

// --- Parents of a window that are frames (members of CWnd, here with the frame) ------------
CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
    if (parent->IsFrameWnd()) return static_cast<CFrameWnd*>(parent);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* frame = IsFrameWnd() ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                                  : GetParentFrame();
  while (frame) {
    CFrameWnd* outer = frame->GetParentFrame();
    if (!outer) break;
    frame = outer;
  }
  return frame;
}

BOOL CFrameWnd::IsFrameWnd() const { return TRUE; }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  }
  return TRUE;
}

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect,
                       CWnd* parent, const char* menuName, DWORD exStyle, CCreateContext* context) {
  HMENU menu = nullptr;
  if (menuName) {
    const std::wstring name = IS_INTRESOURCE(menuName) ? std::wstring() : AfxWide(menuName);
    LPCWSTR resource = IS_INTRESOURCE(menuName) ? reinterpret_cast<LPCWSTR>(menuName) : name.c_str();
    HINSTANCE module = AfxFindResourceHandle(resource, reinterpret_cast<LPCWSTR>(RT_MENU));
    if (::FindResourceW(module, resource, reinterpret_cast<LPCWSTR>(RT_MENU))) {
      menu = ::LoadMenuW(module, resource);
    }
  }
  m_strTitle = title;
  const int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  if (!CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height,
                parent->GetSafeHwnd(), menu, context)) {
    // The frame is gone (PostNcDestroy); only the menu it never took is left to free.
    if (menu && ::IsMenu(menu)) ::DestroyMenu(menu);
    return FALSE;
  }
  // A derived PreCreateWindow may have dropped the menu.
  if (menu && ::GetMenu(m_hWnd) != menu) ::DestroyMenu(menu);
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  CString title;
  title.LoadString(resourceId);
  const int end = title.Find('\n');
  if (end >= 0) title = title.Left(end);
  HINSTANCE iconModule = AfxFindResourceHandle(resourceId, RT_GROUP_ICON);
  HICON icon = ::LoadIconW(iconModule, MAKEINTRESOURCEW(resourceId));
  const char* className = AfxRegisterWndClass(
      CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
  if (!Create(className, title, style, rectDefault, parent, MAKEINTRESOURCEA(resourceId), 0,
              context)) {
    return FALSE;
  }
  HINSTANCE accelModule = AfxFindResourceHandle(resourceId, RT_ACCELERATOR);
  m_hAccelTable = ::LoadAcceleratorsW(accelModule, MAKEINTRESOURCEW(resourceId));
  if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CCreateContext* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  CObject* object = context->m_pNewViewClass->CreateObject();
  CWnd* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  // A view that cannot be made deletes itself (PostNcDestroy).
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context)) {
    return nullptr;
  }
  return view;
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_hWnd) RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::ActivateFrame(int show) {
  if (show == -1) show = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(show);
  BringWindowToTop();
}

namespace {
// The first view among the descendants with the id of the first pane (a splitter's first pane
// inside another's counts).
CView* FirstPaneView(HWND parent) {
  for (HWND child = ::GetTopWindow(parent); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) != AFX_IDW_PANE_FIRST) continue;
    CWnd* object = CWnd::FromHandlePermanent(child);
    if (CView* view = dynamic_cast<CView*>(object)) return view;
    if (CView* inner = FirstPaneView(child)) return inner;
  }
  return nullptr;
}
}  // namespace

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible) {
  if (!m_pViewActive) {
    // The document template's own view comes first, else the view of the first pane.
    CView* chosen = nullptr;
    const CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (docTemplate && docTemplate->m_pViewClass) {
      for (CView* view : document->m_viewList) {
        if (view->IsKindOf(docTemplate->m_pViewClass) && view->GetParentFrame() == this) {
          chosen = view;
          break;
        }
      }
    }
    if (!chosen) chosen = FirstPaneView(m_hWnd);
    if (chosen) SetActiveView(chosen, FALSE);
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  OnUpdateFrameTitle(TRUE);
  if (makeVisible) {
    int show = -1;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
      show = app->m_nCmdShow;
      app->m_nCmdShow = -1;  // only the first frame takes the start's show command
    }
    ActivateFrame(show);
    if (m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
  }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!m_hWnd) return;
  CDocument* document = GetActiveDocument();
  if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && document && !document->GetTitle().IsEmpty()) {
    SetWindowText(document->GetTitle() + " - " + m_strTitle);
  } else {
    SetWindowText(m_strTitle);
  }
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* previous = m_pViewActive;
  if (view == previous) return;
  m_pViewActive = view;
  if (!notify) return;
  if (previous) previous->OnActivateView(FALSE, view, previous);
  if (view) view->OnActivateView(TRUE, view, previous);
}

CDocument* CFrameWnd::GetActiveDocument() {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CControlBar* CFrameWnd::GetControlBar(UINT id) {
  return dynamic_cast<CControlBar*>(FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id))));
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  if (!bar || !bar->m_hWnd) return;
  bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  RecalcLayout();
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(const char* text) {
  if (CWnd* bar = GetMessageBar()) {
    ::SendMessageW(bar->m_hWnd, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(AfxWide(text).c_str()));
  }
}

void CFrameWnd::SetMessageText(UINT id) {
  CString text;
  text.LoadString(id);
  SetMessageText(text);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable) {
    return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg);
  }
  return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnDestroy() {
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::OnSetFocus(CWnd* oldWindow) {
  if (m_pViewActive && m_pViewActive->m_hWnd) {
    m_pViewActive->SetFocus();
  } else {
    CWnd::OnSetFocus(oldWindow);
  }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  if (sysMenu || !popup) return;
  AfxUpdateMenuCommands(this, popup, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* item) {
  const int key = item->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
                  : item->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                    : VK_SCROLL;
  item->Enable(::GetKeyState(key) & 1);
}

void CFrameWnd::PostNcDestroy() { delete this; }
