// A program's own resource comes before the library's of the same id.
#include <gtest/gtest.h>

#include "mfc/MfcWindows.h"
#include "panelkit/skin/CNewView.h"
#include "support/WindowCapture.h"

namespace {

using namespace testing_support;

class PlainView : public CNewView {
 public:
  // Draws nothing, so the captured pixels come from the base class's painting alone.
  void OnDraw(CDC*) override {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlainView, CNewView)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Resources, TheProgramsBitmapReplacesTheLibrarys) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr));
  // Not deleted here: the view deletes itself when destroying the host takes its child window
  // along.
  auto* view = new PlainView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 60), &host, 1));
  // Sends the pending WM_PAINT at once, so the capture sees a painted view.
  view->UpdateWindow();
  EXPECT_EQ(CaptureWindow(view->m_hWnd).MeanOf(0, 0, 100, 60), 0xC81E1Eu);
  host.DestroyWindow();
}

}  // namespace
