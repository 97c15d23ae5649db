// Panelkit's drawn button and skinned bases on real windows: backgrounds, glow, darkened and
// colour-keyed pictures, clicks, Escape in a pane, the tip window, and many repaints.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mfc/MfcWindows.h"
#include "panelkit/skin/ButtonRectMath.h"
#include "panelkit/skin/CButtonRect.h"
#include "panelkit/skin/CMytipDlg.h"
#include "panelkit/skin/CNewDialog.h"
#include "panelkit/skin/CNewView.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "SkinIds.h"

namespace {

using namespace testing_support;

constexpr UINT kClickedDisabled = 4294967291u;  // -5

TEST(ButtonMath, CaptionSizes) {
  const struct {
    int width, length, average, autoSize, fixed, points;
  } cases[] = {
      {60, 2, 9, 1, 8, 10},   // two characters count as five: 60 / 5 - 2
      {60, 2, 9, 0, 8, 8},    // without automatic size always 8
      {60, 2, 9, 1, 11, 11},  // a fixed size wins
      {200, 3, 5, 1, 8, 12},  // at most 12
      {30, 10, 0, 1, 8, 8},   // at least 8
      {30, 10, 9, 1, 8, 9},   // raised to the average character width
  };
  for (const auto& c : cases) {
    EXPECT_EQ(button_rect::CaptionPointSize(c.width, c.length, c.average, c.autoSize, c.fixed), c.points)
        << c.width << " " << c.length << " " << c.average;
  }
}

TEST(ButtonMath, LabelRectanglesAndAlignment) {
  const RECT button{10, 5, 40, 25};
  const struct {
    int length;
    LONG right;
  } cases[] = {{0, 40}, {3, 40 + 21 + 3}, {10, 40 + 70 + 7}};
  for (const auto& c : cases) {
    const RECT label = button_rect::LabelRect(button, c.length, 7);
    EXPECT_EQ(CRect(label), CRect(40, 5, c.right, 25)) << c.length;
  }
  for (const auto& pair : {std::make_pair(-1, 1), {0, 0}, {2, 2}, {3, 1}}) {
    EXPECT_EQ(button_rect::ClampAlignment(pair.first), pair.second);
  }
}

TEST(ButtonMath, GlowAndDarkeningOfSamplePixels) {
  const struct {
    int channel;
    double distance;
    int glow, dark;
  } cases[] = {
      {100, 0, 150, 100},     // dark: 100 - 110 is raised to 100
      {100, 150, 125, 100},
      {250, 0, 255, 140},     // glow clamped at 255
      {250, 300, 250, 206},   // no glow from 300 on
      {250, 250, 255, 195},   // darkening halves at 250
      {50, 600, 50, 50},      // far pixels keep their value
      {200, 100, 233, 112},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(button_rect::GlowChannel(c.channel, c.distance), c.glow) << c.channel << " " << c.distance;
    EXPECT_EQ(button_rect::DarkenChannel(c.channel, c.distance), c.dark) << c.channel << " " << c.distance;
  }
}

TEST(ButtonRect, HitTestClickIdAndTextsWithoutAWindow) {
  CButtonRect button(10, 10, 50, 30, nullptr, 7, RGB(255, 255, 255));
  for (const auto& probe : {std::make_pair(CPoint(10, 10), TRUE), {CPoint(49, 29), TRUE},
                            {CPoint(50, 20), FALSE}, {CPoint(20, 30), FALSE}}) {
    EXPECT_EQ(button.PtInRect(probe.first), probe.second) << probe.first.x << "," << probe.first.y;
  }
  EXPECT_EQ(button.GetClickId(), 7u);
  button.EnableButton(false);
  EXPECT_EQ(button.GetClickId(), kClickedDisabled);
  button.EnableButton(true);
  button.ShowEnable(false);
  EXPECT_EQ(button.GetClickId(), kClickedDisabled);
  EXPECT_EQ(button.SetFocus(1), 0);
  EXPECT_TRUE(button.PtInRect(CPoint(20, 20)));  // an invisible button still hit-tests

  CButtonRect tip(0, 0, 10, 10, nullptr, 1, 0);
  tip.SetFocus(1);
  EXPECT_EQ(tip.IsFoucus(), 1);
  tip.SetChangeBk(0);
  EXPECT_EQ(tip.IsFoucus(), 0);
  EXPECT_EQ(tip.DrawNewText("", 0), 0);
  EXPECT_EQ(tip.SetWindowTextO("label", 0), 0);  // no parent: nothing painted
}

// A top-level host for the skinned windows.
class Host : public CWnd {
 public:
  Host() {
    CreateEx(WS_EX_TOPMOST, nullptr, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
             nullptr, nullptr);
  }
};

class TestView : public CNewView {
 public:
  std::vector<UINT> clicks;
  std::function<void(TestView&)> makeButtons;
  void OnDraw(CDC*) override {}
  void InitUI() override {
    if (makeButtons) makeButtons(*this);
  }
  void DoMsgId(UINT id) override { clicks.push_back(id); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView, CNewView)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A view in the host (it deletes itself with its window).
TestView* MakeView(Host& host, const RECT& rect, std::function<void(TestView&)> buttons = nullptr,
                   int framed = 0) {
  auto* view = new TestView;
  view->makeButtons = std::move(buttons);
  view->m_bFrame = framed;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &host, 1)) return nullptr;
  view->UpdateWindow();
  return view;
}

CButtonRect* AddButton(TestView& view, int slot, const RECT& rect, UINT id, const char* text,
                       int colorKey = 1, int drawCaption = 0) {
  auto* button = new CButtonRect(rect.left, rect.top, rect.right, rect.bottom, &view, id, RGB(255, 255, 255));
  view.ReplaceButton(slot, button);
  button->DrawBkTips(IDB_TEST_BUTTON, text, colorKey, drawCaption);
  return button;
}

uint32_t Pixel(HWND window, int x, int y) { return CaptureWindow(window).At(x, y); }

class TestPane : public CNewDialog {
 public:
  TestPane() : CNewDialog(IDD_TEST_PANE, nullptr) {}
  explicit TestPane(bool stripes) : CNewDialog() { (void)stripes; }
  std::vector<UINT> clicks;
  int cancels = 0;
  int probes = 0;
  void DoMsgId(UINT id) override { clicks.push_back(id); }
  void OnCancel() override {
    ++cancels;
    CNewDialog::OnCancel();
  }

 protected:
  LRESULT OnProbe(WPARAM, LPARAM) {
    ++probes;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPane, CNewDialog)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_APP, &TestPane::OnProbe)
END_MESSAGE_MAP()

TEST(Skin, BackgroundsAreTheLibrarysBitmapsTiled) {
  Host host;
  TestPane blue;
  ASSERT_TRUE(blue.Create(IDD_TEST_PANE, &host));
  blue.MoveWindow(0, 0, 100, 60);
  TestPane stripes(true);
  ASSERT_TRUE(stripes.Create(IDD_TEST_PANE, &host));
  stripes.MoveWindow(100, 0, 100, 60);
  TestView* view = MakeView(host, CRect(200, 0, 300, 60));
  TestView* framed = MakeView(host, CRect(0, 100, 100, 160), nullptr, 1);
  TestView* thin = MakeView(host, CRect(100, 100, 200, 120), nullptr, 1);
  ASSERT_TRUE(view && framed && thin);
  host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  EXPECT_EQ(CaptureWindow(blue.m_hWnd).MeanOf(0, 0, 100, 60), 0x114A64u);
  EXPECT_EQ(CaptureWindow(view->m_hWnd).MeanOf(0, 0, 100, 60), 0x114A64u);
  const Capture grey = CaptureWindow(stripes.m_hWnd);
  for (int y = 0; y < 6; ++y) {
    const uint32_t expected[] = {0xA1A1A1, 0xA8A8A8, 0xAFAFAF};
    EXPECT_EQ(grey.MeanOf(0, y, 100, y + 1), expected[y % 3]) << y;
  }
  // Framed: a black band 26 pixels high on top and 2 wide at the left.
  const Capture frame = CaptureWindow(framed->m_hWnd);
  EXPECT_EQ(frame.MeanOf(0, 0, 100, 26), 0u);
  EXPECT_EQ(frame.MeanOf(0, 26, 2, 60), 0u);
  EXPECT_EQ(frame.MeanOf(2, 26, 100, 60), 0x114A64u);
  EXPECT_EQ(CaptureWindow(thin->m_hWnd).MeanOf(0, 0, 100, 20), 0u);
}

TEST(Skin, ButtonsGlowDarkenAndLeaveTheColourKeyOut) {
  Host host;
  CButtonRect* keyed = nullptr;
  CButtonRect* plain = nullptr;
  TestView* view = MakeView(host, CRect(0, 0, 200, 100), [&](TestView& v) {
    keyed = AddButton(v, 0, CRect(10, 10, 50, 30), 1, "tip");
    plain = AddButton(v, 1, CRect(60, 10, 100, 30), 2, "tip", 0);
  });
  ASSERT_NE(view, nullptr);
  view->RedrawWindow();
  EXPECT_EQ(Pixel(view->m_hWnd, 30, 20), 0x969696u);  // 150 grey
  EXPECT_EQ(Pixel(view->m_hWnd, 11, 11), 0x114A64u);  // white border keyed out: background
  EXPECT_EQ(Pixel(view->m_hWnd, 61, 11), 0xFFFFFFu);  // no colour key: drawn

  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  EXPECT_EQ(Pixel(view->m_hWnd, 30, 20), 0xC8C8C8u);  // 150 + 50 at the centre
  EXPECT_EQ(keyed->IsFoucus(), 1);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(150, 80));
  EXPECT_EQ(Pixel(view->m_hWnd, 30, 20), 0x969696u);

  keyed->EnableButton(false);
  EXPECT_EQ(Pixel(view->m_hWnd, 30, 20), 0x646464u);  // 150 - 110, raised to 100
  (void)plain;
}

// A caption drawn on the button shows in the button's text colour (white here), also on a system
// without Arial.
TEST(Skin, CaptionsAreDrawnInTheTextColour) {
  Host host;
  TestView* view = MakeView(host, CRect(0, 0, 200, 100), [&](TestView& v) {
    AddButton(v, 0, CRect(10, 10, 190, 40), 1, "Device list", 0, 1);
    AddButton(v, 1, CRect(10, 50, 190, 80), 2, "Device list", 0, 0);
  });
  ASSERT_NE(view, nullptr);
  view->RedrawWindow();
  const Capture shown = CaptureWindow(view->m_hWnd);
  auto whitePixels = [&](int top) {
    int count = 0;
    for (int y = top + 4; y < top + 26; ++y)
      for (int x = 14; x < 186; ++x) count += shown.At(x, y) == 0xFFFFFFu;
    return count;
  };
  // The same button without its caption drawn (a tip only) shows the white of its border alone.
  EXPECT_GT(whitePixels(10), whitePixels(50) + 20) << "the caption";
}

TEST(Skin, ClicksReachDoMsgId) {
  Host host;
  CButtonRect* disabled = nullptr;
  CButtonRect* noHover = nullptr;
  TestView* view = MakeView(host, CRect(0, 0, 300, 100), [&](TestView& v) {
    AddButton(v, 0, CRect(10, 10, 50, 30), 7, "seven");
    disabled = AddButton(v, 1, CRect(60, 10, 100, 30), 8, "eight");
    AddButton(v, 3, CRect(110, 10, 150, 30), 3, "three");
    AddButton(v, 5, CRect(110, 10, 150, 30), 5, "five");
    noHover = AddButton(v, 6, CRect(160, 10, 200, 30), 6, "six");
  });
  ASSERT_NE(view, nullptr);
  disabled->EnableButton(false);
  noHover->SetChangeBk(0);
  auto click = [&](int x, int y) {
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  };
  click(30, 20);
  click(80, 20);
  click(130, 20);
  EXPECT_EQ(view->m_pButtonRect[3]->IsFoucus(), 1);  // both overlapping buttons glow
  EXPECT_EQ(view->m_pButtonRect[5]->IsFoucus(), 1);
  click(180, 20);
  click(250, 20);
  EXPECT_EQ(view->clicks, (std::vector<UINT>{7, kClickedDisabled, 5}));

  // A button replaced while it is the hover button is never clicked again.
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  view->ReplaceButton(0, nullptr);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
  EXPECT_EQ(view->clicks.size(), 3u);
}

// Messages of this thread through the layer's loop (PreTranslateMessage, dialog keys).
void PumpThroughLayer() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) AfxPumpMessage();
}

TEST(Skin, EscapeNeverClosesAPane) {
  Host host;
  TestPane pane;
  ASSERT_TRUE(pane.Create(IDD_TEST_PANE, &host));
  CPropertyPage plain(IDD_TEST_PANE);
  ASSERT_TRUE(plain.Create(IDD_TEST_PANE, &host));
  PostKey(pane.GetDlgItem(IDC_TEST_EDIT)->m_hWnd, VK_ESCAPE);
  PostKey(plain.GetDlgItem(IDC_TEST_EDIT)->m_hWnd, VK_ESCAPE);
  PumpThroughLayer();
  EXPECT_TRUE(pane.IsWindowVisible());
  EXPECT_EQ(pane.cancels, 0);
  EXPECT_FALSE(plain.IsWindowVisible());  // a plain page ends on Escape
}

// A skinned popup of the program's own template with one drawn button that ends it.
class TestPopup : public CNewDialog {
 public:
  TestPopup() : CNewDialog(IDD_TEST_POPUP, nullptr) {}
  BOOL OnInitDialog() override {
    CNewDialog::OnInitDialog();
    auto* button = new CButtonRect(10, 10, 50, 30, this, 7, RGB(255, 255, 255));
    ReplaceButton(0, button);
    button->DrawBkTips(IDB_TEST_BUTTON, "seven", 1, 0);
    return TRUE;
  }
  void DoMsgId(UINT id) override { EndDialog(static_cast<int>(id)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPopup, CNewDialog)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(Skin, AModalPaneIgnoresEscapeAndEndsByItsButton) {
  TestPopup popup;
  const INT_PTR result = RunModal([&] { return popup.DoModal(); }, [](HWND dialog) {
    EXPECT_TRUE(WaitFor([&] { return CaptureWindow(dialog).MeanOf(60, 40, 100, 60) == 0x114A64u; }));
    PostKey(dialog, VK_ESCAPE);
    PostClick(dialog, 30, 20);
  });
  EXPECT_EQ(result, 7);  // Escape would have ended it with IDCANCEL first
}

TEST(Skin, AModelessPopupPaintsAndReportsClicks) {
  TestPopup popup;
  ASSERT_TRUE(popup.Create(IDD_TEST_POPUP, nullptr));
  popup.MoveWindow(0, 0, 120, 80);
  popup.UpdateWindow();
  EXPECT_EQ(CaptureWindow(popup.m_hWnd).MeanOf(60, 40, 120, 80), 0x114A64u);
  popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
  EXPECT_FALSE(popup.IsWindowVisible());  // EndDialog of a modeless dialog hides it
}

bool CursorAt(int x, int y) {
  POINT now{};
  GetCursorPos(&now);
  return now.x == x && now.y == y;
}

TEST(Skin, TheTipFollowsTheButtonsAndLeavesWithTheCursor) {
  Host host;
  TestView* view = MakeView(host, CRect(0, 0, 300, 100), [&](TestView& v) {
    AddButton(v, 0, CRect(10, 10, 50, 30), 1, "#0361");
    AddButton(v, 1, CRect(60, 10, 100, 30), 2, "", 1, 1);  // no tip text
  });
  ASSERT_NE(view, nullptr);
  SetCursorPos(200, 150);
  ASSERT_TRUE(WaitFor([] { return CursorAt(200, 150); }));
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  ASSERT_NE(view->m_pTipDlg, nullptr);
  CMytipDlg* tip = view->m_pTipDlg;
  EXPECT_TRUE(tip->IsWindowVisible());
  CRect place;
  tip->GetWindowRect(&place);
  EXPECT_EQ(place, CRect(168, 118, 168 + 9 * 5, 138));
  EXPECT_STREQ(tip->m_szTipText, "#0361");

  // A button without a text changes nothing; the free area hides the tip.
  SetCursorPos(250, 150);
  WaitFor([] { return CursorAt(250, 150); });
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80, 20));
  tip->GetWindowRect(&place);
  EXPECT_TRUE(tip->IsWindowVisible());
  EXPECT_EQ(place.left, 168);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 80));
  EXPECT_FALSE(tip->IsWindowVisible());

  // In a view the tip's timer hides it once the cursor is far from it.
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  EXPECT_TRUE(tip->IsWindowVisible());
  SetCursorPos(700, 600);
  EXPECT_TRUE(WaitFor([&] { return !tip->IsWindowVisible(); }));
}

TEST(Skin, ManyRepaintsLeaveGdiObjectsToSpare) {
  Host host;
  CButtonRect* button = nullptr;
  TestView* view = MakeView(host, CRect(0, 0, 300, 100), [&](TestView& v) {
    button = AddButton(v, 0, CRect(10, 10, 50, 30), 1, "caption", 1, 1);
  });
  ASSERT_NE(view, nullptr);
  button->SetWindowTextO("label", 0);
  button->DrawNewText("over", 0);
  for (int i = 0; i < 40000; ++i) button->ReflushDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_NE(brush, nullptr);
  DeleteObject(brush);
}

// The program's own previous window procedure, to see what Default hands on.
std::vector<std::pair<UINT, LPARAM>> g_passedOn;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) g_passedOn.emplace_back(message, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(OneProcessOneState, APanelkitBaseServesAClassOfTheProgram) {
  Host host;
  TestPane pane;
  ASSERT_TRUE(pane.Create(IDD_TEST_PANE, &host));
  // Both maps: the program's own entry, and the layer's CDialog entry that reaches Panelkit's
  // OnCancel through the program's override.
  pane.SendMessage(WM_APP);
  EXPECT_EQ(pane.probes, 1);
  pane.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_EQ(pane.cancels, 1);

  // Panelkit's OnMouseMove ends with Default(): the layer's current message of this thread.
  WNDCLASSW wc{};
  wc.lpfnWndProc = &RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"RecordingPane";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, L"RecordingPane", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50,
                                host.m_hWnd, nullptr, wc.hInstance, nullptr);
  TestPane recorded;
  ASSERT_TRUE(recorded.SubclassWindow(window));
  g_passedOn.clear();
  recorded.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(12, 34));
  ASSERT_EQ(g_passedOn.size(), 1u);
  EXPECT_EQ(g_passedOn[0].second, MAKELPARAM(12, 34));
  recorded.DestroyWindow();
}

TEST(Skin, TheTipWindowComesFromTheLibrarysTemplate) {
  // The tip's template 15000 is only in Panelkit; the search finds it after the program's.
  Host host;
  TestView* view = MakeView(host, CRect(0, 0, 100, 50), [&](TestView& v) {
    AddButton(v, 0, CRect(10, 10, 50, 30), 1, "tip");
  });
  ASSERT_NE(view, nullptr);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
  ASSERT_NE(view->m_pTipDlg, nullptr);
  EXPECT_NE(view->m_pTipDlg->m_hWnd, nullptr);
}

// A 2 x 2 picture of four colours (top-left, top-right, bottom-left, bottom-right) as a file.
bool WriteTile(const std::wstring& path) {
  BITMAPFILEHEADER file{0x4D42, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 16, 0, 0,
                        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  BITMAPINFOHEADER info{sizeof info, 2, 2, 1, 24, BI_RGB, 16, 2835, 2835, 0, 0};
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  fwrite(&file, sizeof file, 1, out);
  fwrite(&info, sizeof info, 1, out);
  // Stored bottom-up, blue-green-red: the bottom row holds (70,80,90) and (100,110,120).
  const uint8_t bottom[8] = {90, 80, 70, 120, 110, 100, 0, 0};
  const uint8_t top[8] = {30, 20, 10, 60, 50, 40, 0, 0};
  fwrite(bottom, 8, 1, out);
  fwrite(top, 8, 1, out);
  return fclose(out) == 0;
}

TEST(Skin, BkBmpInTheProgramFolderIsTiledEverywhere) {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring background(path);
  background.resize(background.rfind(L'\\') + 1);
  background += L"bk.bmp";
  ASSERT_TRUE(WriteTile(background));
  {
    Host host;
    TestView* view = MakeView(host, CRect(0, 0, 60, 40));
    TestPane pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_PANE, &host));
    pane.MoveWindow(100, 0, 60, 40);
    ASSERT_NE(view, nullptr);
    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (HWND window : {view->m_hWnd, pane.m_hWnd}) {
      const Capture shot = CaptureWindow(window);
      EXPECT_EQ(shot.At(0, 0), 0x0A141Eu);
      EXPECT_EQ(shot.At(1, 0), 0x28323Cu);
      EXPECT_EQ(shot.At(0, 1), 0x46505Au);
      EXPECT_EQ(shot.At(3, 3), 0x646E78u);  // tiled
    }
  }
  DeleteFileW(background.c_str());
}

}  // namespace
