// A frame with a hidden page bar beside its view, as the main client has: showing and hiding
// gives and takes the bar's width, floating puts it in a small frame whose Close the bar greys,
// it docks again, it auto-hides to a tab that brings it back, and its inner edge resizes it.
#include <gtest/gtest.h>

#include "docking/CAutoHideFrame.h"
#include "docking/CDockPageBar.h"
#include "mfc/MfcWindows.h"
#include "support/WindowDriver.h"

inline void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

using namespace testing_support;

constexpr UINT kPanelId = 1233;

class Panel : public CDockPageBar {
 public:
  int floats = 0;

 protected:
  void OnFloat(CWnd* frame) override {
    ++floats;
    frame->GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
};

class MainFrame : public CAutoHideFrame {
 public:
  Panel panel;
  CWnd view;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    cs.style = WS_POPUP | WS_VISIBLE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = 600;
    cs.cy = 400;
    return CAutoHideFrame::PreCreateWindow(cs);
  }

 protected:
  int OnCreate(LPCREATESTRUCTA cs) {
    if (CAutoHideFrame::OnCreate(cs) == -1) return -1;
    if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST) ||
        !panel.Create("DockPageBar", this, CSize(270, 550), TRUE, kPanelId)) {
      return -1;
    }
    ShowControlBar(&panel, FALSE, FALSE);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CAutoHideFrame)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class Docking : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new MainFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "frame"));
  }
  void TearDown() override {
    frame->DestroyWindow();
    DropQuitMessage();
  }
  CRect InFrame(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    return rect;
  }
  CRect ViewArea() { return InFrame(&frame->view); }
  Panel& panel() { return frame->panel; }
  CPoint CaptionPoint() {
    CRect window;
    panel().GetWindowRect(&window);
    return CPoint(window.left + 30, window.top + CSizingControlBar::kCaptionHeight / 2);
  }

  MainFrame* frame = nullptr;
};

TEST_F(Docking, ShowingThePanelTakesItsWidthFromTheViews) {
  EXPECT_FALSE(panel().IsWindowVisible());
  EXPECT_EQ(ViewArea(), CRect(0, 0, 600, 400));
  EXPECT_EQ(panel().GetDlgCtrlID(), static_cast<int>(kPanelId));

  frame->ShowControlBar(&panel(), TRUE, FALSE);
  EXPECT_TRUE(panel().IsWindowVisible());
  EXPECT_EQ(InFrame(&panel()), CRect(0, 0, 270, 400));
  EXPECT_EQ(ViewArea(), CRect(270, 0, 600, 400));
  // The caption strip and the sizing edge are outside the client area.
  CRect client;
  panel().GetClientRect(&client);
  EXPECT_EQ(CSize(client.Size()), CSize(270 - CSizingControlBar::kEdgeWidth, 400 - CSizingControlBar::kCaptionHeight));

  frame->ShowControlBar(&panel(), FALSE, FALSE);
  EXPECT_EQ(ViewArea(), CRect(0, 0, 600, 400));
}

TEST_F(Docking, FloatingFrameHasCloseGreyedAndTheBarDocksAgain) {
  frame->ShowControlBar(&panel(), TRUE, FALSE);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      frame->FloatControlBar(&panel(), CPoint(150, 120));
    } else {  // the operator's way: a double click on the caption strip
      const CPoint at = CaptionPoint();
      panel().SendMessage(WM_NCLBUTTONDBLCLK, panel().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)),
                          MAKELPARAM(at.x, at.y));
    }
    ASSERT_TRUE(panel().IsFloating());
    CWnd* floating = panel().GetFloatingFrame();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(::GetParent(panel().m_hWnd), floating->m_hWnd);
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(::GetWindow(floating->m_hWnd, GW_OWNER), frame->m_hWnd);
    CString title;
    floating->GetWindowText(title);
    EXPECT_STREQ(title, "DockPageBar");
    CRect client;
    floating->GetClientRect(&client);
    EXPECT_EQ(CSize(client.Size()), CSize(270, 550));
    EXPECT_EQ(panel().floats, round);
    HMENU system = ::GetSystemMenu(floating->m_hWnd, FALSE);
    EXPECT_TRUE(::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(ViewArea(), CRect(0, 0, 600, 400));

    // Hidden and shown by the program, it takes its frame along.
    frame->ShowControlBar(&panel(), FALSE, FALSE);
    EXPECT_FALSE(floating->IsWindowVisible());
    frame->ShowControlBar(&panel(), TRUE, FALSE);
    EXPECT_TRUE(floating->IsWindowVisible());

    // A double click on the floating frame's caption docks it.
    HWND floatingWindow = floating->m_hWnd;
    ::PostMessageW(floatingWindow, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ASSERT_TRUE(WaitFor([&] { return !panel().IsFloating(); }));
    EXPECT_FALSE(::IsWindow(floatingWindow));
    EXPECT_EQ(::GetParent(panel().m_hWnd), frame->m_hWnd);
    EXPECT_EQ(ViewArea(), CRect(270, 0, 600, 400));
  }
}

TEST_F(Docking, AutoHideButtonCollapsesToATabThatBringsItBack) {
  frame->ShowControlBar(&panel(), TRUE, FALSE);
  // The program hands a caption press over with the auto-hide code.
  const CPoint at = CaptionPoint();
  panel().SendMessage(WM_NCLBUTTONDOWN, CSizingControlBar::kHitAutoHide, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(panel().IsAutoHidden());
  EXPECT_FALSE(panel().IsWindowVisible());
  CAutoHideTabStrip& tabs = frame->GetTabStrip();
  ASSERT_TRUE(tabs.IsWindowVisible());
  EXPECT_EQ(tabs.GetTabCount(), 1);
  EXPECT_EQ(InFrame(&tabs), CRect(0, 0, CAutoHideTabStrip::kThickness, 400));
  EXPECT_EQ(ViewArea(), CRect(CAutoHideTabStrip::kThickness, 0, 600, 400));

  const CPoint tab = tabs.GetTabRect(0).CenterPoint();
  PostClick(tabs.m_hWnd, tab.x, tab.y);
  ASSERT_TRUE(WaitFor([&] { return !panel().IsAutoHidden(); }));
  EXPECT_TRUE(panel().IsWindowVisible());
  EXPECT_FALSE(tabs.IsWindowVisible());
  EXPECT_EQ(ViewArea(), CRect(270, 0, 600, 400));

  // Shown by the program (the Space key) while auto-hidden: docked, the tab gone.
  panel().SendMessage(WM_NCLBUTTONDOWN, CSizingControlBar::kHitAutoHide, MAKELPARAM(at.x, at.y));
  ASSERT_TRUE(panel().IsAutoHidden());
  frame->ShowControlBar(&panel(), TRUE, FALSE);
  EXPECT_FALSE(panel().IsAutoHidden());
  EXPECT_FALSE(tabs.IsWindowVisible());
  EXPECT_EQ(ViewArea(), CRect(270, 0, 600, 400));
}

TEST_F(Docking, DraggingTheInnerEdgeResizesTheDockedBar) {
  frame->ShowControlBar(&panel(), TRUE, FALSE);
  CRect window;
  panel().GetWindowRect(&window);
  const CPoint edge(window.right - 2, window.top + 100);
  ASSERT_EQ(panel().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTRIGHT);
  panel().SendMessage(WM_NCLBUTTONDOWN, HTRIGHT, MAKELPARAM(edge.x, edge.y));
  CPoint moved(edge.x + 50, edge.y);
  panel().ScreenToClient(&moved);
  panel().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(moved.x, moved.y));
  panel().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(moved.x, moved.y));
  EXPECT_EQ(panel().GetDockedExtent(), 320);
  EXPECT_EQ(ViewArea(), CRect(320, 0, 600, 400));
  EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
