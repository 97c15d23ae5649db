// Document/view: a template makes the document, a frame with nested static splitters and
// views by run-time class; pane rectangles follow row and column changes; commands are routed
// view, document, application; update handlers grey menu items and stop greyed commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/MfcWindows.h"
#include "support/WindowDriver.h"
#include "DocViewIds.h"

// Rectangles as text in failure messages.
inline void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

using namespace testing_support;

std::vector<std::string> g_handled;

class SampleDocument : public CDocument {
  DECLARE_DYNCREATE(SampleDocument)

 public:
  int newDocuments = 0;
  BOOL OnNewDocument() override {
    ++newDocuments;
    return CDocument::OnNewDocument();
  }

 protected:
  void OnRouteAll() { g_handled.push_back("document"); }
  void OnRouteDocument() { g_handled.push_back("document"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleDocument, CDocument)

BEGIN_MESSAGE_MAP(SampleDocument, CDocument)
  ON_COMMAND(ID_ROUTE_ALL, &SampleDocument::OnRouteAll)
  ON_COMMAND(ID_ROUTE_DOCUMENT, &SampleDocument::OnRouteDocument)
END_MESSAGE_MAP()

// The document template's view: the middle pane.
class MainView : public CView {
  DECLARE_DYNCREATE(MainView)

 public:
  int initialUpdates = 0;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {
    ++initialUpdates;
    CView::OnInitialUpdate();
  }

 protected:
  void OnRouteAll() { g_handled.push_back("view"); }
  void OnUpdateGreyed(CCmdUI* item) { item->Enable(FALSE); }
  void OnGreyed() { g_handled.push_back("greyed ran"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(MainView, CView)

BEGIN_MESSAGE_MAP(MainView, CView)
  ON_COMMAND(ID_ROUTE_ALL, &MainView::OnRouteAll)
  ON_COMMAND(ID_GREYED, &MainView::OnGreyed)
  ON_UPDATE_COMMAND_UI(ID_GREYED, &MainView::OnUpdateGreyed)
END_MESSAGE_MAP()

class TitleView : public CView {
  DECLARE_DYNCREATE(TitleView)

 public:
  void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(TitleView, CView)

// A form on a dialog template, the pane the frame offers commands to first.
class SideForm : public CFormView {
  DECLARE_DYNCREATE(SideForm)

 public:
  SideForm() : CFormView(IDD_SIDE_FORM) {}
  CString name = "侧栏";

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_SIDE_NAME, name); }
  void OnRoutePaneFirst() { g_handled.push_back("pane"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SideForm, CFormView)

BEGIN_MESSAGE_MAP(SideForm, CFormView)
  ON_COMMAND(ID_ROUTE_PANE_FIRST, &SideForm::OnRoutePaneFirst)
END_MESSAGE_MAP()

// Hair-thin gaps, as the programs' splitters have.
class ThinSplitter : public CSplitterWnd {
  DECLARE_DYNCREATE(ThinSplitter)

 public:
  ThinSplitter() { m_cxSplitterGap = m_cySplitterGap = 1; }
};

IMPLEMENT_DYNCREATE(ThinSplitter, CSplitterWnd)

class SampleFrame : public CFrameWnd {
  DECLARE_DYNCREATE(SampleFrame)

 public:
  CSplitterWnd outer;
  ThinSplitter inner;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    cs.style = WS_POPUP | WS_VISIBLE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = 400;
    cs.cy = 300;
    return CFrameWnd::PreCreateWindow(cs);
  }

  BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) override {
    return outer.CreateStatic(this, 2, 1) &&
           outer.CreateView(0, 0, RUNTIME_CLASS(TitleView), CSize(400, 30), context) &&
           inner.CreateStatic(&outer, 1, 2, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(1, 0)) &&
           inner.CreateView(0, 0, context->m_pNewViewClass, CSize(250, 0), context) &&
           inner.CreateView(0, 1, RUNTIME_CLASS(SideForm), CSize(150, 0), context);
  }

  // The side pane's own handlers see commands before the frame's route.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    CWnd* pane = inner.GetPane(0, 1);
    if (pane && pane->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }

 protected:
  void OnRoutePaneFirst() { g_handled.push_back("frame"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(SampleFrame, CFrameWnd)
  ON_COMMAND(ID_ROUTE_PANE_FIRST, &SampleFrame::OnRoutePaneFirst)
END_MESSAGE_MAP()

class SampleApp : public CWinApp {
 public:
  SampleApp() : CWinApp("Sample") {}

 protected:
  void OnRouteAny() { g_handled.push_back("application"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SampleApp, CWinApp)
  ON_COMMAND(ID_ROUTE_ALL, &SampleApp::OnRouteAny)
  ON_COMMAND(ID_ROUTE_DOCUMENT, &SampleApp::OnRouteAny)
  ON_COMMAND(ID_ROUTE_APPLICATION, &SampleApp::OnRouteAny)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

// Rectangle of a window in its top-level parent's client coordinates.
CRect PaneRect(CWnd* pane) {
  CRect rect;
  pane->GetWindowRect(&rect);
  pane->GetTopLevelParent()->ScreenToClient(&rect);
  return rect;
}

// Messages through the layer's loop (PreTranslateMessage, accelerators).
void PumpThroughLayer() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) AfxPumpMessage();
}

class DocView : public ::testing::Test {
 protected:
  void SetUp() override {
    g_handled.clear();
    app.AddDocTemplate(new CSingleDocTemplate(IDR_SAMPLE, RUNTIME_CLASS(SampleDocument),
                                              RUNTIME_CLASS(SampleFrame), RUNTIME_CLASS(MainView)));
    CCommandLineInfo command;
    ASSERT_TRUE(app.ProcessShellCommand(command));
    frame = dynamic_cast<SampleFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    if (app.m_pMainWnd) app.m_pMainWnd->SendMessage(WM_CLOSE);
    DropQuitMessage();
  }
  LRESULT Command(UINT id) { return frame->SendMessage(WM_COMMAND, id, 0); }

  SampleApp app;
  SampleFrame* frame = nullptr;
};

TEST_F(DocView, TheTemplateMakesDocumentFrameAndViewsByRunTimeClass) {
  auto* view = dynamic_cast<MainView*>(frame->inner.GetPane(0, 0));
  auto* side = dynamic_cast<SideForm*>(frame->inner.GetPane(0, 1));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(side, nullptr);
  EXPECT_NE(dynamic_cast<TitleView*>(frame->outer.GetPane(0, 0)), nullptr);
  auto* document = dynamic_cast<SampleDocument*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(side->GetDocument(), document);
  EXPECT_EQ(document->m_viewList.size(), 3u);
  EXPECT_EQ(frame->GetActiveView(), view);  // the template's view, not the first pane's
  EXPECT_EQ(document->newDocuments, 1);
  EXPECT_EQ(view->initialUpdates, 1);
  EXPECT_EQ(GetText(side->GetDlgItem(IDC_SIDE_NAME)->m_hWnd), "侧栏");
  CString title;
  frame->GetWindowText(title);
  EXPECT_STREQ(title, "Sample viewer");

  // A second "new" reuses the one document and frame and updates the views again.
  Command(ID_FILE_NEW);
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_EQ(view->GetDocument(), document);
  EXPECT_EQ(document->newDocuments, 2);
  EXPECT_EQ(view->initialUpdates, 2);

  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(static_cast<CSingleDocTemplate*>(app.GetDocTemplate(0))->m_pOnlyDoc, nullptr);
}

TEST_F(DocView, PanesFollowRowAndColumnSizes) {
  CWnd* title = frame->outer.GetPane(0, 0);
  CWnd* main = frame->inner.GetPane(0, 0);
  CWnd* side = frame->inner.GetPane(0, 1);
  // Outer gaps are 4 pixels, inner ones 1; the last row and column take the rest.
  EXPECT_EQ(PaneRect(title), CRect(0, 0, 400, 30));
  EXPECT_EQ(PaneRect(main), CRect(0, 34, 250, 300));
  EXPECT_EQ(PaneRect(side), CRect(251, 34, 400, 300));

  frame->outer.SetRowInfo(0, 50, 10);
  frame->inner.SetColumnInfo(0, 100, 10);
  frame->outer.RecalcLayout();
  frame->inner.RecalcLayout();
  EXPECT_EQ(PaneRect(title), CRect(0, 0, 400, 50));
  EXPECT_EQ(PaneRect(main), CRect(0, 54, 100, 300));
  EXPECT_EQ(PaneRect(side), CRect(101, 54, 400, 300));

  // A row below its minimum is hidden; a last column below its minimum gives its room away.
  frame->outer.SetRowInfo(0, 5, 10);
  frame->inner.SetColumnInfo(0, 395, 10);
  frame->inner.SetColumnInfo(1, 0, 10);
  frame->outer.RecalcLayout();
  frame->inner.RecalcLayout();
  EXPECT_EQ(PaneRect(title).Height(), 0);
  EXPECT_EQ(PaneRect(main), CRect(0, 4, 400, 300));
  EXPECT_EQ(PaneRect(side).Width(), 0);

  // Dragging the outer gap moves it.
  frame->outer.SetRowInfo(0, 50, 10);
  frame->outer.RecalcLayout();
  EXPECT_EQ(frame->outer.HitTest(CPoint(200, 51)), CSplitterWnd::hSplitterBar1);
  EXPECT_EQ(frame->outer.HitTest(CPoint(200, 20)), CSplitterWnd::noHit);
  frame->outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 51));
  frame->outer.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 71));
  frame->outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 71));
  int current = 0, minimum = 0;
  frame->outer.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 70);
}

// A click on a view makes it the active view and gives it the keyboard (its keys reach it),
// while a click on a control inside a view leaves the keyboard to the control.
TEST_F(DocView, AClickOnAViewGivesItTheKeyboard) {
  CWnd* main = frame->inner.GetPane(0, 0);
  CWnd* side = frame->inner.GetPane(0, 1);
  CWnd* edit = side->GetDlgItem(IDC_SIDE_NAME);
  const auto click = [&](CWnd* view) {
    view->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  };
  edit->SetFocus();
  ASSERT_EQ(GetFocus(), edit->m_hWnd);
  click(main);
  EXPECT_EQ(GetFocus(), main->m_hWnd);
  EXPECT_EQ(frame->GetActiveView(), main);
  click(main);
  EXPECT_EQ(GetFocus(), main->m_hWnd) << "a second click keeps it";

  edit->SetFocus();
  click(side);
  EXPECT_EQ(GetFocus(), edit->m_hWnd) << "the side form's own control keeps the keyboard";
  EXPECT_EQ(frame->GetActiveView(), side);
}

TEST_F(DocView, CommandsGoToViewThenDocumentThenApplication) {
  const struct {
    UINT id;
    const char* handler;
  } cases[] = {{ID_ROUTE_ALL, "view"},
               {ID_ROUTE_DOCUMENT, "document"},
               {ID_ROUTE_APPLICATION, "application"},
               {ID_ROUTE_PANE_FIRST, "pane"}};
  for (const auto& step : cases) {
    g_handled.clear();
    Command(step.id);
    EXPECT_EQ(g_handled, std::vector<std::string>{step.handler}) << step.id;
  }
  // An accelerator of the frame's resource, typed into a view, takes the same road.
  g_handled.clear();
  PostKey(frame->inner.GetPane(0, 0)->m_hWnd, VK_F7);
  PumpThroughLayer();
  EXPECT_EQ(g_handled, std::vector<std::string>{"view"});
  // Typed into a form's control, the frame's accelerator wins over the form's dialog keys.
  g_handled.clear();
  PostKey(frame->inner.GetPane(0, 1)->GetDlgItem(IDC_SIDE_NAME)->m_hWnd, VK_F7);
  PumpThroughLayer();
  EXPECT_EQ(g_handled, std::vector<std::string>{"view"});
}

TEST_F(DocView, UpdateHandlersDecideMenuItemsAndStopGreyedCommands) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, ID_ROUTE_APPLICATION, "应用");
  popup.AppendMenu(MF_STRING, ID_GREYED, "Greyed");
  popup.AppendMenu(MF_STRING, ID_NOBODY, "Nobody");
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
  EXPECT_FALSE(popup.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(popup.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(popup.GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
  CString text;
  popup.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_STREQ(text, "应用");

  g_handled.clear();
  Command(ID_GREYED);
  EXPECT_TRUE(g_handled.empty());
}

}  // namespace
