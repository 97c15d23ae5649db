// The drawn button on real windows: presses reach the owner in order after the button's own
// handling, double clicks count twice, the state colour shift stays in range, and the picture
// shown (hover, rest or disabled bitmap, see-through where the transparent colour was) by pixels.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "controls/CDrawButton.h"
#include "controls/CRoundButton.h"
#include "support/WindowCapture.h"

namespace {

using namespace testing_support;

constexpr UINT kButtonId = 1201;
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The rest background, expected wherever a picture is see-through or does not reach.
constexpr COLORREF kRest = RGB(200, 200, 200);

TEST(DrawButton, PressAndReleaseReachTheOwnerAfterTheButtonsOwnHandling) {
  ControlHost host;
  CRoundButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 50, 50),
                            &host, kButtonId));
  // The low bits hold the button type: creation has replaced the push button type with owner
  // drawing.
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & 0x1F);
  button.m_pNotifyWnd = &host;
  button.m_nNotifyId = 0x12345;  // only the low 16 bits travel

  // Drops anything recorded during creation, since the whole sequence is compared below.
  host.received.clear();
  // Posted, not sent, so that the clicks pass through pre-translation and dispatch as in the
  // program.
  button.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  button.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // A quick second press arrives as a double click: it counts as a press as well.
  button.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  button.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpLikeTheProgram();

  std::vector<UINT> order;
  for (const HostMessage& m : host.received) order.push_back(m.message);
  // Each press gives three messages: the click reaches the parent as WM_COMMAND before the owner
  // hears of the release.
  ASSERT_EQ((std::vector<UINT>{kDrawButtonDownMessage, WM_COMMAND, kDrawButtonUpMessage,
                               kDrawButtonDownMessage, WM_COMMAND, kDrawButtonUpMessage}),
            order);
  const HostMessage& down = host.received[0];
  EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), down.wParam);
  // The id 0x12345 is cut to 0x2345 and sits in the high word; the low word is 2 for a press and 1
  // for a release, so this is 0x23450002.
  EXPECT_EQ((0x2345 << 16) + 2, down.lParam);
  EXPECT_EQ(button.m_hWnd, down.capture) << "the button had taken the mouse first";
  EXPECT_EQ(MAKEWPARAM(kButtonId, BN_CLICKED), host.received[1].wParam)
      << "the parent still gets the click";
  EXPECT_EQ((0x2345 << 16) + 1, host.received[2].lParam);
  EXPECT_EQ(nullptr, host.received[2].capture) << "released before the owner hears of it";
}

TEST(DrawButton, CheckBoxModeTogglesOnEveryClick) {
  ControlHost host;
  CDrawButton box;
  ASSERT_TRUE(box.Create("on", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 80, 40), &host,
                         kButtonId));
  ClickButton(box.m_hWnd);
  EXPECT_TRUE(box.IsChecked());
  // The state must also be visible to code that asks with the standard button message.
  EXPECT_EQ(BST_CHECKED, box.SendMessage(BM_GETCHECK));
  ClickButton(box.m_hWnd);
  EXPECT_FALSE(box.IsChecked());
  // Neither checked nor unchecked, yet it has to count as checked.
  box.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
  EXPECT_TRUE(box.IsChecked());

  // A plain push button ignores checking.
  CDrawButton push;
  // No button type in the style means BS_PUSHBUTTON, whose value is 0.
  ASSERT_TRUE(push.Create("push", WS_CHILD | WS_VISIBLE, CRect(90, 10, 160, 40), &host, 1202));
  push.SetChecked(TRUE);
  EXPECT_FALSE(push.IsChecked());
}

TEST(DrawButton, StateColourShiftStaysWithinTheChannels) {
  struct Case {
    COLORREF colour;
    int shift;
    COLORREF expected;
  };
  // All three channels move by the same amount, cut to what the tightest one allows, so their
  // differences survive. Red 230 has 25 left of the 40 asked for, which gives 255, 225, 125; green
  // 50 allows only -50 of -120. Pure red has no room upwards and stays.
  const Case cases[] = {
      {RGB(230, 200, 100), 40, RGB(255, 225, 125)},  // limited by red
      {RGB(100, 50, 200), -120, RGB(50, 0, 150)},    // limited by green
      {RGB(10, 20, 30), 5, RGB(15, 25, 35)},
      {RGB(255, 0, 0), 10, RGB(255, 0, 0)},
  };
  // Never created as a window: the colour rules have to work without one.
  CDrawButton button;
  for (const Case& c : cases) {
    ASSERT_EQ(CDrawButton::kOk, button.SetStateColor(2, c.colour, FALSE));
    ASSERT_EQ(CDrawButton::kOk, button.ShiftStateColor(2, c.shift, FALSE));
    COLORREF result = 0;
    button.GetStateColor(2, &result);
    EXPECT_EQ(c.expected, result) << std::hex << c.colour << " by " << std::dec << c.shift;
  }
  // Indexes outside the state colours are refused, and so is a shift of 256 either way, more than
  // a channel's whole range of 0 to 255.
  EXPECT_EQ(CDrawButton::kErrorInvalidIndex, button.ShiftStateColor(6, 1, FALSE));
  EXPECT_EQ(CDrawButton::kErrorBadParam, button.ShiftStateColor(0, 256, FALSE));
  EXPECT_EQ(CDrawButton::kErrorBadParam, button.ShiftStateColor(0, -256, FALSE));
  EXPECT_EQ(CDrawButton::kErrorInvalidIndex, button.SetStateColor(-1, 0, FALSE));
  EXPECT_EQ(CDrawButton::kErrorInvalidAlignment, button.SetImageAlignment(4, FALSE));
  EXPECT_EQ(CDrawButton::kErrorInvalidPressedStyle, button.SetPressOffsetStyle(2, FALSE));
}

// A 6 x 6 bitmap of one colour whose top-left 2 x 2 corner is the transparent magenta.
HBITMAP CornerBitmap(COLORREF colour) {
  HDC screen = GetDC(nullptr);
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // yield another one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 6);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) SetPixel(dc, x, y, (x < 2 && y < 2) ? kMagenta : colour);
  }
  // A bitmap can be selected into only one DC at a time, so it must be free before the button
  // draws with it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(DrawButton, DisabledRestButtonShowsTheDisabledElseRestElseHoverBitmapSeeThrough) {
  const COLORREF red = RGB(220, 0, 0);
  const COLORREF green = RGB(0, 160, 0);
  const COLORREF blue = RGB(0, 0, 200);
  struct Case {
    bool rest;
    bool disabledPicture;
    bool enabled;
    COLORREF expected;
  };
  // When disabled, the disabled picture comes first, then the rest one, then the hover one. The
  // last case has all three but is enabled, so the rest picture must win.
  const Case cases[] = {
      {true, true, false, blue},
      {true, false, false, green},
      {false, false, false, red},
      {true, true, true, green},
  };
  ControlHost host;
  for (const Case& c : cases) {
    // A new button for each case, so that no picture is carried over from the one before.
    CRoundButton button;
    // 16 x 16: the 6 x 6 picture is centred at (5, 5).
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 36, 36), &host, kButtonId));
    button.SetStateColor(CDrawButton::kColorBkOut, kRest, FALSE);
    ASSERT_EQ(CDrawButton::kOk,
              button.SetBitmaps(CornerBitmap(red), kMagenta, c.rest ? CornerBitmap(green) : nullptr,
                                kMagenta, c.disabledPicture ? CornerBitmap(blue) : nullptr,
                                kMagenta));
    button.EnableWindow(c.enabled);
    button.Invalidate();
    // Paints at once, without a message loop, so that the capture sees the new state.
    button.UpdateWindow();
    const Capture pixels = CaptureWindow(button.m_hWnd);
    ASSERT_EQ(16, pixels.width);
    // The picture covers 5 to 10 both ways, so (9, 9) is its pixel (4, 4), outside the magenta
    // corner.
    EXPECT_EQ(c.expected, RGB(Red(pixels.At(9, 9)), Green(pixels.At(9, 9)), Blue(pixels.At(9, 9))))
        << "rest " << c.rest << " disabled picture " << c.disabledPicture;
    // The picture's pixel (0, 0), inside the magenta corner, where the background must show.
    const uint32_t corner = pixels.At(5, 5);
    EXPECT_EQ(kRest, RGB(Red(corner), Green(corner), Blue(corner))) << "the magenta corner";
    // Outside the picture altogether: the plain background.
    EXPECT_EQ(kRest, RGB(Red(pixels.At(1, 1)), Green(pixels.At(1, 1)), Blue(pixels.At(1, 1))));
    button.DestroyWindow();
  }
}

TEST(DrawButton, UnreadablePicturesLeaveTheButtonWithoutImages) {
  CDrawButton button;
  // A made-up number that is no icon handle; the bitmap id below likewise names no resource.
  EXPECT_EQ(CDrawButton::kErrorInvalidResource,
            button.SetIcons(reinterpret_cast<HICON>(static_cast<INT_PTR>(0x7654)), nullptr));
  EXPECT_EQ(CDrawButton::kErrorInvalidResource, button.SetBitmaps(4711, kMagenta));
  // Having nothing to fit to is not an error.
  EXPECT_EQ(CDrawButton::kOk, button.FitToImage());
}

TEST(DrawButton, GreyRestIconIsTheHoverIconsLuminance) {
  // A 16 x 16 icon, orange everywhere.
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);  // all 0: fully opaque
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, colour);
  RECT all{0, 0, 16, 16};
  HBRUSH orange = CreateSolidBrush(RGB(250, 120, 10));
  FillRect(dc, &all, orange);
  DeleteObject(orange);
  // The bitmap must be out of the DC before an icon is made from it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 8, 8, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so the originals can go.
  DeleteObject(colour);
  DeleteObject(mask);

  ControlHost host;
  CDrawButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 40, 40), &host, kButtonId));
  // The second argument is no handle but a marker value that asks for a grey version of the first
  // icon.
  ASSERT_EQ(CDrawButton::kOk, button.SetIcons(icon, reinterpret_cast<HICON>(
                                                        static_cast<INT_PTR>(CDrawButton::kGreyRestIcon))));
  button.UpdateWindow();
  const Capture pixels = CaptureWindow(button.m_hWnd);
  // The centre of the 20 x 20 button, well inside the icon.
  const uint32_t middle = pixels.At(10, 10);
  // 74.75 + 70.44 + 1.14 = 146.33, cut to 146; the button must drop the fraction as well for the
  // exact match.
  const int grey = static_cast<int>(0.299 * 250 + 0.587 * 120 + 0.114 * 10);
  EXPECT_EQ(grey, Red(middle));
  EXPECT_EQ(grey, Green(middle));
  EXPECT_EQ(grey, Blue(middle));
}

}  // namespace
