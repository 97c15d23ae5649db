#pragma once
// A frame: a top-level window with its views (made by OnCreateClient from the creation
// context), control bars laid out along its edges (RecalcLayout), accelerators and the command
// route: a command goes to the active view (then its document and template), then to the frame
// itself, then to the application. A frame is made on the heap and deletes itself when its
// window is gone.
#include "mfc/window/CWnd.h"

class CControlBar;
class CDocument;
class CView;
struct CCreateContext;

class WVMFC_API CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;

  // Title from the string id (up to its first '\n'), menu, icon and accelerators of the id when
  // the resources hold them. On failure the frame object is gone (PostNcDestroy).
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* parent = nullptr, const char* menuName = nullptr,
              DWORD exStyle = 0, CCreateContext* context = nullptr);

  virtual BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context);
  // A view of the context's view class as the child id (AFX_IDW_PANE_FIRST fills the client).
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Control bars along the edges, the pane AFX_IDW_PANE_FIRST in the rest.
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void ActivateFrame(int show = -1);
  // Sends WM_INITIALUPDATE to the views, shows the frame. Without an active view, the first
  // view of the document template's view class becomes it (else the first pane's view).
  virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  CControlBar* GetControlBar(UINT id);
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  // The text of the status bar's first pane.
  void SetMessageText(const char* text);
  void SetMessageText(UINT id);
  CWnd* GetMessageBar();

  BOOL IsFrameWnd() const override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  // The frame's accelerators for keyboard messages of any of its windows.
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;
  BOOL m_bAutoMenuEnable = TRUE;  // menu items without a handler are greyed
  CString m_strTitle;

  // Handlers (derived maps may name them; call them from overrides).
  int OnCreate(LPCREATESTRUCTA cs);
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnDestroy();
  void OnSetFocus(CWnd* oldWindow);
  // Runs the items' update handlers before a menu of the frame opens.
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void OnUpdateKeyIndicator(CCmdUI* item);

  DECLARE_MESSAGE_MAP()

 protected:
  CView* m_pViewActive = nullptr;
};
