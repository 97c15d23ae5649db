// The player's own controls: picture buttons, the coloured text button, the bitmap slider and
// the video surface, each on a plain parent window, driven by messages and read by pixels.
#include <gtest/gtest.h>

#include <memory>

#include "PictureColours.h"
#include "controls/ColorTextButton.h"
#include "controls/SkinButton.h"
#include "controls/SkinSlider.h"
#include "controls/SliderMapping.h"
#include "controls/SolidStatic.h"
#include "res/Resource.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;
using namespace qiv_test;

// Colours are compared as 0xRRGGBB. Red is what Surface is filled with, so a red pixel means that
// nothing was drawn there.
constexpr uint32_t kRed = 0xFF0000;

// A COLORREF holds red in its lowest byte; this turns the order round, so that RGB(100, 100, 150)
// reads 0x646496.
uint32_t Rgb(COLORREF color) {
  return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// A visible popup that hosts one control at a time.
class Host {
 public:
  // The window is topmost and visible so that its children really paint and can be captured. The
  // tests declare the host before the control, so the control object is destroyed first.
  explicit Host(int x = 40, int y = 40) {
    parent_.CreateEx(WS_EX_TOPMOST, CWnd::DefaultClassName(), "host", WS_POPUP | WS_VISIBLE,
                     CRect(x, y, x + 600, y + 200), nullptr, 0);
  }
  ~Host() {
    if (parent_.m_hWnd) parent_.DestroyWindow();
  }
  // Makes a bare system control that the test then subclasses, much as a dialog's control is
  // bound. The rectangle holds edges, not sizes: {10, 10, 510, 21} gives a child 500 wide and 11
  // high. For a child window the menu argument carries the control id.
  HWND Child(const wchar_t* className, DWORD style, const RECT& rect, int id) {
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent_.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  CWnd& Parent() { return parent_; }

 private:
  CWnd parent_;
};

// What a button draws into a red 40 x 40 memory surface for one item state.
class Surface {
 public:
  Surface() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, not dc_: a new memory context holds a monochrome
    // bitmap, and a match for that would lose the colours.
    bitmap_ = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, 40, 40};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc_, &all, red);
    DeleteObject(red);
  }
  ~Surface() {
    // The bitmap must leave the context before it can be deleted, so the order of these three
    // calls matters.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Calls DrawItem directly with a hand-filled item, so the test chooses the state bits and needs
  // no focus, mouse press or paint message.
  void Draw(CButton& button, UINT state) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc_;
    item.rcItem = RECT{0, 0, 40, 40};
    button.DrawItem(&item);
  }
  uint32_t At(int x, int y) const { return Rgb(GetPixel(dc_, x, y)); }
  // Whether the inside (text area) holds the colour.
  bool Holds(uint32_t colour) const {
    // The outer three pixels on each side are left out, so a frame in the searched colour cannot
    // count as text.
    for (int y = 3; y < 37; ++y) {
      for (int x = 3; x < 37; ++x) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Opens the protected hover flag, so that the picture table can be checked without moving a mouse.
class HoverableButton : public CSkinButton {
 public:
  void SetHover(BOOL hover) { m_hover = hover; }
};

struct PictureCase {
  const char* name;
  // Resource ids in the order SetBitmaps takes them; 0 stands for no picture.
  UINT normal, pressed, hover, disabled;
  UINT state;
  bool hovering;
  uint32_t atOrigin;  // pixel (0, 0): red where nothing (or a moved picture) was drawn
  uint32_t atFace;    // pixel (2, 2), inside every picture's face
};

class QivPictureButtonStates : public ::testing::TestWithParam<PictureCase> {};

TEST_P(QivPictureButtonStates, ShowTheStatesPicture) {
  const PictureCase& c = GetParam();
  Host host;
  HoverableButton button;
  ASSERT_TRUE(button.SubclassWindow(host.Child(L"BUTTON", BS_PUSHBUTTON, RECT{0, 0, 40, 40}, 1)));
  // Subclassing alone must have turned the plain push button into an owner-drawn one; otherwise
  // the system would never ask it to draw its pictures.
  EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  ASSERT_TRUE(button.SetBitmaps(c.normal, c.pressed, c.hover, c.disabled));
  button.SetHover(c.hovering);
  Surface surface;
  surface.Draw(button, c.state);
  EXPECT_EQ(surface.At(0, 0), c.atOrigin);
  EXPECT_EQ(surface.At(2, 2), c.atFace);
}

// The two pixels tell a moved picture from one in place: when pressed without a pressed picture,
// the normal one shifts, so (0, 0) stays red while (2, 2) already shows its face. The disabled row
// also hovers, which proves that the disabled picture wins. The id 9999 has no bitmap, and then
// not even the pressed and hover pictures given beside it are drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, QivPictureButtonStates,
    ::testing::Values(
        PictureCase{"normal", IDB_LAYOUT4, IDB_LAYOUT4, IDB_LAYOUT4_HOVER, 0, 0, false,
                    kNormalFace, kNormalFace},
        PictureCase{"pressedWithItsOwnPictureUnmoved", IDB_LAYOUT4, IDB_LAYOUT4,
                    IDB_LAYOUT4_HOVER, 0, ODS_SELECTED, false, kNormalFace, kNormalFace},
        PictureCase{"pressedWithoutPictureMovesTheNormalOne", IDB_STOP, 0, 0, 0, ODS_SELECTED,
                    false, kRed, kNormalFace},
        PictureCase{"pressedPicture", IDB_STOP, IDB_STOP_DOWN, IDB_STOP_HOVER, 0, ODS_SELECTED,
                    false, kPressedFace, kPressedFace},
        PictureCase{"hover", IDB_LAYOUT4, IDB_LAYOUT4, IDB_LAYOUT4_HOVER, 0, 0, true,
                    kHoverFace, kHoverFace},
        PictureCase{"hoverWithoutPictureShowsNormal", IDB_STOP, IDB_STOP_DOWN, 0, 0, 0, true,
                    kNormalFace, kNormalFace},
        PictureCase{"disabledPicture", IDB_STOP, IDB_STOP_DOWN, IDB_STOP_HOVER, IDB_PAUSE,
                    ODS_DISABLED, true, kPauseLookFace, kPauseLookFace},
        PictureCase{"noNormalPictureDrawsNothing", 9999, IDB_STOP_DOWN, IDB_STOP_HOVER, 0, 0,
                    false, kRed, kRed}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(QivPictureButton, DisabledWithoutItsPictureShowsTheNormalOneGreyed) {
  Host host;
  CSkinButton button;
  ASSERT_TRUE(button.SubclassWindow(host.Child(L"BUTTON", BS_DEFPUSHBUTTON, RECT{0, 0, 40, 40}, 1)));
  ASSERT_TRUE(button.SetBitmaps(IDB_LAYOUT4, IDB_LAYOUT4, IDB_LAYOUT4_HOVER, 0));
  Surface surface;
  surface.Draw(button, ODS_DISABLED);
  // The system's disabled look: neither the plain picture nor nothing at all.
  bool drewSomething = false;
  // No pixel may keep the plain face colour, and at least one must differ from the red ground. The
  // second condition is needed because a button that draws nothing would meet the first.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      EXPECT_NE(surface.At(x, y), kNormalFace) << x << "," << y;
      if (surface.At(x, y) != kRed) drewSomething = true;
    }
  }
  EXPECT_TRUE(drewSomething);
}

TEST(QivPictureButton, HoverNeedsTheMouseOverItWithTheButtonUp) {
  // A topmost corner of the screen where no other test's window stands above the button.
  const int right = GetSystemMetrics(SM_CXSCREEN), bottom = GetSystemMetrics(SM_CYSCREEN);
  // The host starts 60 pixels from the screen's corner, which leaves room for the 40 x 40 button;
  // the rest of the host lies off the screen.
  Host host(right - 60, bottom - 60);
  CSkinButton button;
  ASSERT_TRUE(button.SubclassWindow(host.Child(L"BUTTON", BS_PUSHBUTTON, RECT{0, 0, 40, 40}, 1)));
  ASSERT_TRUE(button.SetBitmaps(IDB_STOP, IDB_STOP_DOWN, IDB_STOP_HOVER, 0));
  // Dragged in from elsewhere with the left button held: no hover.
  button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_FALSE(button.IsHovering());
  // Released and moved again over the button (the host is topmost at this point).
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(button.IsHovering());
  // Now held down, it stays lit; losing the mouse ends it.
  button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(button.IsHovering());
  // Sent messages are handled before SendMessage returns, so the flag can be read at once without
  // running a message loop.
  button.SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(button.IsHovering());
}

TEST(QivPictureButton, AMissingNormalPictureLeavesNoPictures) {
  Host host;
  CSkinButton button;
  ASSERT_TRUE(button.SubclassWindow(host.Child(L"BUTTON", BS_PUSHBUTTON, RECT{0, 0, 40, 40}, 1)));
  ASSERT_TRUE(button.SetBitmaps(IDB_STOP, 0, 0, 0));
  EXPECT_TRUE(button.HasImages());
  // The call still reports success, but the pictures set before are dropped and the valid pressed
  // picture is not kept on its own.
  EXPECT_TRUE(button.SetBitmaps(9999, IDB_STOP_DOWN, 0, 0));
  EXPECT_FALSE(button.HasImages());
}

TEST(QivColorTextButton, DisabledDrawsItsFrameInTheFillAndGreyText) {
  Host host;
  CColorTextButton button;
  HWND window = host.Child(L"BUTTON", BS_PUSHBUTTON, RECT{0, 0, 40, 40}, 1);
  // The text must be set before drawing, because the checks below look for its colour inside the
  // button.
  SetWindowTextW(window, L"WWW");
  ASSERT_TRUE(button.SubclassWindow(window));
  button.SetFillColor(RGB(100, 100, 150));
  button.EnableWindow(FALSE);
  Surface surface;
  surface.Draw(button, ODS_DISABLED);
  EXPECT_EQ(surface.At(20, 0), 0x646496u);  // frame in the fill colour
  EXPECT_TRUE(surface.Holds(Rgb(GetSysColor(COLOR_GRAYTEXT))));
  // Black is the normal state's text colour, so finding none shows that the disabled text replaced
  // it and was not merely drawn over it.
  EXPECT_FALSE(surface.Holds(0x000000));

  // Enabled again it draws the normal state: frame RGB(192, 192, 192), black text.
  button.EnableWindow(TRUE);
  // A fresh red surface keeps the disabled drawing from satisfying the checks of the enabled one.
  Surface again;
  again.Draw(button, 0);
  EXPECT_EQ(button.GetDrawState(), CColorTextButton::kNormal);
  EXPECT_EQ(again.At(20, 0), 0xC0C0C0u);
  EXPECT_TRUE(again.Holds(0x000000));
}

// --- Slider ------------------------------------------------------------------------------------

struct MappingCase {
  int width, thumb, minimum, maximum, position, centre;
};

// The thumb's centre travels from 23 / 2 = 11 to 500 - 23 + 11 = 488, a way of 477 pixels.
// Position 5000 of 10000 is half of it: 11 + 238.5, cut to 249.
TEST(QivSliderMapping, PositionsAndThumbCentres) {
  const MappingCase cases[] = {
      {500, 23, 0, 10000, 0, 11},      {500, 23, 0, 10000, 10000, 488},
      {500, 23, 0, 10000, 5000, 249},  {500, 23, 100, 200, 150, 249},
      {23, 23, 0, 10000, 5000, 11},    {10, 23, 0, 10000, 7000, 5},  // no room: the middle
      {500, 23, 40, 40, 40, 11},                                     // empty range
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(slider_mapping::CentreForPosition(c.width, c.thumb, c.minimum, c.maximum,
                                                c.position),
              c.centre)
        << c.width << " " << c.thumb << " " << c.minimum << ".." << c.maximum << " @" << c.position;
  }
  // The way back: (400 - 11) * 10000 / 477 = 8155.1, cut to 8155. Where the range is empty or the
  // thumb does not fit, the answer is the minimum.
  EXPECT_EQ(slider_mapping::PositionForCentre(500, 23, 0, 10000, 400), 8155);
  EXPECT_EQ(slider_mapping::PositionForCentre(500, 23, 0, 10000, 11), 0);
  EXPECT_EQ(slider_mapping::PositionForCentre(500, 23, 0, 10000, 488), 10000);
  EXPECT_EQ(slider_mapping::PositionForCentre(500, 23, 40, 40, 300), 40);
  EXPECT_EQ(slider_mapping::PositionForCentre(20, 23, 0, 10000, 10), 0);
}

class QivSlider : public ::testing::Test {
 protected:
  static constexpr int kId = 1034;
  // Builds a slider 500 wide with the range 0 to 10000, so the numbers of the mapping test hold
  // here as well. The queue is emptied last, so each test sees only messages it caused itself.
  void SetUp() override {
    ASSERT_TRUE(slider.SubclassWindow(host.Child(L"STATIC", SS_NOTIFY, RECT{10, 10, 510, 21}, kId)));
    slider.SetRange(0, 10000);
    ASSERT_TRUE(slider.SetChannelBitmaps(IDB_CHANNEL, IDB_CHANNEL_ACTIVE, FALSE));
    ASSERT_TRUE(slider.SetThumbBitmaps(IDB_THUMB, IDB_THUMB_ACTIVE, TRUE, SLIDER_COLOR_AT_POINT));
    DropPosted();
  }
  void DropPosted() {
    MSG msg;
    // The filter takes just the slider's own messages and leaves the host's other ones in the
    // queue. It works as a range, so the moving message's number must not be above the moved
    // one's.
    while (PeekMessageW(&msg, host.Parent().m_hWnd, SLIDER_MSG_MOVING, SLIDER_MSG_MOVED, PM_REMOVE)) {
    }
  }
  // The slider message waiting for the parent, or 0.
  UINT TakePosted(LPARAM* position) {
    MSG msg;
    if (!PeekMessageW(&msg, host.Parent().m_hWnd, SLIDER_MSG_MOVING, SLIDER_MSG_MOVED, PM_REMOVE)) {
      return 0;
    }
    // The control id travels in wParam and the position in lParam.
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(kId));
    *position = msg.lParam;
    return msg.message;
  }

  Host host;
  CSkinSlider slider;
};

TEST_F(QivSlider, PressFarFromTheThumbJumpsThereAndReleaseEndsTheMove) {
  // The thumb stands at centre 11, far from 400, so the press itself moves it there and reports a
  // move in progress.
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 5));
  LPARAM position = -1;
  EXPECT_EQ(TakePosted(&position), SLIDER_MSG_MOVING);
  EXPECT_EQ(position, 8155);
  EXPECT_EQ(slider.GetPos(), 8155);
  slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 5));
  EXPECT_EQ(TakePosted(&position), SLIDER_MSG_MOVED);
  EXPECT_EQ(position, 8155);
  // The release posts exactly one closing message and leaves nothing behind it.
  EXPECT_EQ(TakePosted(&position), 0u);
}

TEST_F(QivSlider, DraggingKeepsTheGrabPointUnderTheMouse) {
  slider.SetPos(5000);  // centre 249
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(255, 5));  // 6 right of the centre
  // A press on the thumb must not move it, although the mouse is 6 pixels off its centre.
  EXPECT_EQ(slider.GetPos(), 5000);
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(306, 5));
  // The 6 pixels stay between mouse and centre: 306 - 6 = 300 is the centre to expect.
  EXPECT_EQ(slider.GetPos(), slider_mapping::PositionForCentre(500, 23, 0, 10000, 300));
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 5));  // beyond the end
  EXPECT_EQ(slider.GetPos(), 10000);
  slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2000, 5));
}

TEST_F(QivSlider, KeysMoveByStepsWithinTheRange) {
  struct KeyCase {
    int from;
    UINT key;
    int to;
  };
  // The arrows step by 1 and the page keys by 20, both held within the range: 10 - 20 ends at 0,
  // and 10000 stays put under VK_RIGHT but still posts its message.
  const KeyCase cases[] = {{10, VK_PRIOR, 0},      {100, VK_NEXT, 120},   {100, VK_END, 10000},
                           {100, VK_HOME, 0},      {100, VK_RIGHT, 101},  {100, VK_DOWN, 101},
                           {100, VK_LEFT, 99},     {100, VK_UP, 99},      {10000, VK_RIGHT, 10000}};
  for (const KeyCase& c : cases) {
    slider.SetPos(c.from);
    slider.SendMessage(WM_KEYDOWN, c.key, 0);
    LPARAM position = -1;
    // A key reports a finished move straight away. The first message waiting must already hold the
    // new position, so SetPos may not post one of its own.
    EXPECT_EQ(TakePosted(&position), SLIDER_MSG_MOVED) << c.key;
    EXPECT_EQ(position, c.to) << c.from << " key " << c.key;
  }
  // Without this answer a dialog would use the arrow keys to change the focus instead of passing
  // them to the slider.
  EXPECT_EQ(slider.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTALLKEYS));
}

TEST_F(QivSlider, SetPosClampsAndTheThumbShowsTheChannelThroughItsKey) {
  slider.SetPos(12000);
  EXPECT_EQ(slider.GetPos(), 10000);
  slider.SetPos(-5);
  EXPECT_EQ(slider.GetPos(), 0);
  slider.SetPos(5000);
  // Paints now, so that the capture does not show the slider as it was before SetPos.
  slider.UpdateWindow();
  const Capture shot = CaptureWindow(slider.m_hWnd);
  // A capture of another width would make the pixel columns below meaningless, so the test stops
  // here in that case.
  ASSERT_EQ(shot.width, 500);
  // The thumb stands at 238..260; its key-coloured edge columns show the channel below.
  EXPECT_NE(shot.At(238, 1), kThumbKey);
  EXPECT_EQ(shot.At(249, 0), 0xC8C8C8u);  // the thumb's own face
  EXPECT_EQ(shot.At(100, 5), 0x3C8CE6u);  // active channel left of the thumb
  EXPECT_EQ(shot.At(400, 5), 0x5A5A5Au);  // plain channel right of it
}

// --- Video surface -----------------------------------------------------------------------------

struct Notices {
  int calls = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  void* user = nullptr;
};

// A plain function cannot hold state, so the test's own Notices come back to it through the user
// pointer.
void RecordNotice(WPARAM wParam, LPARAM lParam, void* user) {
  auto* notices = static_cast<Notices*>(user);
  ++notices->calls;
  notices->wParam = wParam;
  notices->lParam = lParam;
  notices->user = user;
}

TEST(QivVideoSurface, GraphNoticesReachTheRegisteredCallbackOnly) {
  Host host;
  CSolidStatic surface;
  ASSERT_TRUE(surface.SubclassWindow(host.Child(L"STATIC", 0, RECT{0, 0, 100, 100}, 7)));
  // Before a callback is set the notice only passes on.
  EXPECT_EQ(surface.SendMessage(WM_GRAPHNOTIFY, 1, 2), 0);

  Notices notices;
  surface.SetEventCallback(&RecordNotice, &notices);
  // The null call must leave both the function and its user pointer in place; the check of
  // notices.user at the end covers the pointer.
  surface.SetEventCallback(nullptr, nullptr);  // keeps the callback
  // Two different values show that wParam and lParam arrive unswapped, and the count of 1 that the
  // notice is delivered once.
  surface.SendMessage(WM_GRAPHNOTIFY, 11, 22);
  EXPECT_EQ(notices.calls, 1);
  EXPECT_EQ(notices.wParam, 11u);
  EXPECT_EQ(notices.lParam, 22);
  EXPECT_EQ(notices.user, &notices);
}

}  // namespace
