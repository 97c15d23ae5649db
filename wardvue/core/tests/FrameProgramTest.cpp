// The main frame of Wardvue.exe as the operator meets it: its bars and panes on the screen
// itself (read back from the display, the way the operator sees them), the application's keys,
// and the lock dialog coming back with the frame from the notification-area icon.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "ProgramFixture.h"
#include "account/COperatorAccount.h"
#include "app/ClientMessages.h"
#include "res/resource.h"
#include "support/WindowCapture.h"

namespace {

using namespace wardvue_program;

// The splitters' pane ids: the outer splitter's rows, and the inner splitter in the middle row.
constexpr int kTitleRow = kFirstPane;
constexpr int kMiddleRow = kFirstPane + 16;
constexpr int kBottomRow = kFirstPane + 2 * 16;
constexpr int kVideoColumn = kFirstPane;
constexpr int kControlColumn = kFirstPane + 1;

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

RECT ScreenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Where the frame's panes stand on the screen.
struct PaneRects {
  RECT title;
  RECT video;
  RECT control;
  RECT bottom;
};

PaneRects PanesOf(HWND frame) {
  const HWND outer = GetDlgItem(frame, kFirstPane);
  const HWND middle = GetDlgItem(outer, kMiddleRow);
  return PaneRects{ScreenRect(GetDlgItem(outer, kTitleRow)), ScreenRect(GetDlgItem(middle, kVideoColumn)),
                   ScreenRect(GetDlgItem(middle, kControlColumn)), ScreenRect(GetDlgItem(outer, kBottomRow))};
}

// The colour of the skinned views' background picture in the program's own resources.
uint32_t ViewBackgroundColour(const std::string& program) {
  HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return 0xFFFFFFFF;
  uint32_t colour = 0xFFFFFFFF;
  if (HBITMAP picture = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_VIEW_BACKGROUND))) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    const COLORREF pixel = GetPixel(dc, 0, 0);
    colour = (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(picture);
  }
  FreeLibrary(module);
  return colour;
}

uint32_t SystemColour(int index) {
  const COLORREF colour = GetSysColor(index);
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// Share of a capture's pixels that do not look like the colour: something is drawn there.
double ShareUnlike(const Capture& capture, uint32_t colour) {
  if (capture.pixels.empty()) return 0;
  size_t unlike = 0;
  for (uint32_t pixel : capture.pixels) unlike += LooksLike(pixel, colour) ? 0 : 1;
  return static_cast<double>(unlike) / static_cast<double>(capture.pixels.size());
}

RECT Offset(const RECT& base, int left, int top, int right, int bottom) {
  return RECT{base.left + left, base.top + top, base.left + right, base.top + bottom};
}

// What the screen shows of the frame now; empty when everything is as the operator must see
// it, else what is missing.
std::string ChromeMissing(HWND frame, uint32_t background) {
  const auto [title, video, control, bottom] = PanesOf(frame);
  const int titleWidth = title.right - title.left;
  const int barWidth = bottom.right - bottom.left;
  std::ostringstream missing;

  // Title bar: the program's title beside the logo and the close button stand out from the bar
  // (its free middle).
  const uint32_t titleColour =
      CaptureScreen(Offset(title, titleWidth / 2, 2, titleWidth / 2 + 200, 18)).MeanOf(0, 0, 200, 16);
  if (ShareUnlike(CaptureScreen(Offset(title, 22, 0, 222, 20)), titleColour) < 0.03) missing << "the title; ";
  const double closeDrawn = ShareUnlike(CaptureScreen(Offset(title, titleWidth - 44, 0, titleWidth - 13, 20)), titleColour);
  if (closeDrawn < 0.05) missing << "the title bar's close button; ";

  // Bottom bar: its background picture, and its buttons on it.
  const Capture barSpot = CaptureScreen(Offset(bottom, 10, 8, 250, 50));
  if (barSpot.pixels.empty() || !LooksLike(barSpot.MeanOf(0, 0, barSpot.width, barSpot.height), background)) {
    missing << "the bottom bar's background; ";
  }
  struct Button {
    const char* name;
    int left;
    int right;
  } const buttons[] = {{"start all", 280, 340}, {"About", 640, 700}, {"64 windows", barWidth - 69, barWidth - 32}};
  for (const Button& button : buttons) {
    if (ShareUnlike(CaptureScreen(Offset(bottom, button.left, 5, button.right, 34)), background) < 0.05) {
      missing << "the bottom bar's " << button.name << " button; ";
    }
  }

  // The splitters' one-pixel gaps between the panes.
  const uint32_t gap = SystemColour(COLOR_BTNFACE);
  const Capture column = CaptureScreen(RECT{video.right, video.top + 10, video.right + 1, video.bottom - 10});
  if (column.pixels.empty() || !LooksLike(column.MeanOf(0, 0, 1, column.height), gap)) {
    missing << "the gap between the video view and the control column; ";
  }
  const Capture row = CaptureScreen(RECT{bottom.left + 10, bottom.top - 1, bottom.left + 250, bottom.top});
  if (row.pixels.empty() || !LooksLike(row.MeanOf(0, 0, row.width, 1), gap)) {
    missing << "the gap above the bottom bar; ";
  }

  // The panes are painted: the bare screen behind is pure black, which no pane is all over.
  for (const RECT& pane : {video, control}) {
    const Capture shown = CaptureScreen(pane);
    const bool painted = std::any_of(shown.pixels.begin(), shown.pixels.end(), [](uint32_t p) { return p != 0; });
    if (!painted) missing << (pane.left == video.left ? "the video view; " : "the control column; ");
  }
  return missing.str();
}

class FrameOnScreen : public WardvueProgram {
 protected:
  HWND StartClient(ProgramProcess& client) {
    client.Start(dir_.Path(), "Wardvue.exe");
    return client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  }
  std::string Launches() const { return dir_.File("launches.txt"); }
};

// The panes' places: the title bar with the program's title at the screen's top, the video
// view beside the 280-pixel control column, the bottom bar below, each drawn where the screen
// shows it (on the test run's 1280 x 1024 screen, and on 1920 x 1080 by wardvue_frame_on_1920x1080).
TEST_F(FrameOnScreen, TheOperatorSeesTheTitleBarTheBottomBarAndThePanes) {
  WriteSettingsRecord("");
  const uint32_t background = ViewBackgroundColour(dir_.File("Wardvue.exe"));
  ASSERT_NE(background, 0xFFFFFFFFu);
  ProgramProcess client;
  const HWND frame = StartClient(client);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(IsZoomed(frame));

  const int w = ScreenWidth();
  const int h = ScreenHeight();
  const auto [title, video, control, bottom] = PanesOf(frame);
  EXPECT_EQ(title.top, 0);
  EXPECT_EQ(title.left, 0);
  EXPECT_EQ(title.bottom - title.top, 20);
  EXPECT_EQ(video.top, title.bottom + 1);
  EXPECT_EQ(video.bottom - video.top, h - 80);
  EXPECT_EQ(video.right - video.left, w - 280);
  EXPECT_EQ(control.left, video.right + 1);
  EXPECT_GE(control.right, w);
  EXPECT_EQ(bottom.top, video.bottom + 1);
  EXPECT_GE(h - bottom.top, 50);  // the bar's buttons are on the screen

  // Other tests' windows may pass over the frame for a moment.
  std::string missing;
  const bool shown = WaitFor([&] { return (missing = ChromeMissing(frame, background)).empty(); }, kStartMs);
  EXPECT_TRUE(shown) << "not on the screen: " << missing;
}

// F1 opens the help file of the program folder; Space shows and hides the docked panel, but
// only while the frame is the foreground window.
TEST_F(FrameOnScreen, F1OpensTheHelpFileAndSpaceTogglesTheDockedPanelOfTheForegroundFrame) {
  WriteSettingsRecord("");
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", Launches().c_str());
  ProgramProcess client;
  const HWND frame = StartClient(client);
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);
  ASSERT_NE(frame, nullptr);

  PostMessageW(frame, WM_KEYDOWN, VK_F1, 0);
  const std::string expected = "shell\topen\t" + dir_.Path() + "Wardvue.chm\t1\n";
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(Launches()) == expected; }, kStartMs)) << ReadFileBytes(Launches());

  // Another window in front: Space is the other window's.
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  PumpPending();
  if (GetForegroundWindow() == other) {
    PostMessageW(frame, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(frame, WM_KEYDOWN, VK_F1, 0);  // its line says the Space before it was handled
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(Launches()) == expected + expected; }, kStartMs));
    EXPECT_FALSE(DockPanelShown(frame));
  }
  DestroyWindow(other);

  // The frame in front: each Space toggles the panel. A parallel test's window can take the
  // foreground at any moment, so the key is pressed again until the panel follows.
  for (const bool wanted : {true, false}) {
    const bool followed = WaitFor(
        [&] {
          SetForegroundWindow(frame);
          if (GetForegroundWindow() == frame) PostMessageW(frame, WM_KEYDOWN, VK_SPACE, 0);
          return WaitFor([&] { return DockPanelShown(frame) == wanted; }, 3000);
        },
        kStartMs);
    EXPECT_TRUE(followed) << (wanted ? "shown" : "hidden");
  }
}

// The station locks while its frame sits in the notification area; the icon brings the frame
// back with the lock dialog in front, and only the password ends the lock.
TEST_F(FrameOnScreen, TheTrayIconBringsTheFrameBackWithTheLockDialogInFront) {
  WriteSettingsRecord("");
  WithRecordStore(Folder(), [] {
    ASSERT_EQ(COperatorAccount(DeviceParamPath(), "quorbelliant").SetPassword("guard", "s3cret"), COperatorAccount::kOk);
  });
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"), "[AutoAuthen]\r\nEnableAuthen=1\r\nStartAuthen=0\r\nLockTime=1\r\n"));
  // The client's minute lasts ten seconds.
  SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", "6");
  ProgramProcess client;
  const HWND frame = StartClient(client);
  SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", nullptr);
  ASSERT_NE(frame, nullptr);

  // The title bar's minimise button: into the notification area.
  const HWND title = GetDlgItem(GetDlgItem(frame, kFirstPane), kTitleRow);
  RECT bar{};
  GetClientRect(title, &bar);
  const LPARAM minimise = MAKELPARAM(bar.right - 105, 10);
  PostMessageW(title, WM_MOUSEMOVE, 0, minimise);
  PostMessageW(title, WM_LBUTTONDOWN, MK_LBUTTON, minimise);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(frame); }, kStartMs));

  const HWND lock = client.WaitForWindow("Lock system", kStartMs, L"#32770");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(IsWindowVisible(frame));

  // A click on the icon, again if a parallel test took the foreground in between.
  const bool inFront = WaitFor(
      [&] {
        PostMessageW(frame, UM_TRAY_NOTIFY, 0, WM_LBUTTONUP);
        return WaitFor([&] { return IsWindowVisible(frame) && GetForegroundWindow() == lock; }, 3000);
      },
      kStartMs);
  EXPECT_TRUE(inFront);
  EXPECT_FALSE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowVisible(lock));

  SetText(GetDlgItem(lock, kNameCombo), "guard");
  SetText(GetDlgItem(lock, kPasswordEdit), "s3cret");
  PostMessageW(lock, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(lock); }, kStartMs));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(frame) != FALSE; }, kStartMs));
  EXPECT_TRUE(IsWindowVisible(frame));
}

// The lock falls due while the About dialog's own modal loop runs: it comes all the same, and
// the About dialog cannot be used until the password is given.
TEST_F(FrameOnScreen, TheLockComesOverAnOpenDialogAndDisablesItUntilThePassword) {
  WriteSettingsRecord("");
  WithRecordStore(Folder(), [] {
    ASSERT_EQ(COperatorAccount(DeviceParamPath(), "quorbelliant").SetPassword("guard", "s3cret"), COperatorAccount::kOk);
  });
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"), "[AutoAuthen]\r\nEnableAuthen=1\r\nStartAuthen=0\r\nLockTime=1\r\n"));
  SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", "6");
  ProgramProcess client;
  const HWND frame = StartClient(client);
  SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", nullptr);
  ASSERT_NE(frame, nullptr);

  const HWND bottomBar = BottomBar(frame);
  PostMessageW(bottomBar, WM_MOUSEMOVE, 0, MAKELPARAM(645, 10));
  PostMessageW(bottomBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(645, 10));
  const HWND about = client.WaitForWindow("About Wardvue", kStartMs, L"#32770");
  ASSERT_NE(about, nullptr);

  const HWND lock = client.WaitForWindow("Lock system", kStartMs, L"#32770");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(IsWindowEnabled(about));
  EXPECT_FALSE(IsWindowEnabled(frame));
  EXPECT_TRUE(IsWindowEnabled(lock));

  SetText(GetDlgItem(lock, kNameCombo), "guard");
  SetText(GetDlgItem(lock, kPasswordEdit), "s3cret");
  PostMessageW(lock, WM_COMMAND, IDOK, 0);
  // The lock enables the windows it disabled once its dialog is gone.
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(lock); }, kStartMs));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(about) != FALSE; }, kStartMs));
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }, kStartMs));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(frame) != FALSE; }, kStartMs));
}

// The bottom bar's system settings button opens the catalogue's settings dialog in the
// running client; Cancel closes it without asking, since a new station's settings are what the
// dialog would store, and the client goes on.
TEST_F(FrameOnScreen, TheBottomBarOpensTheSystemSettingsDialog) {
  // The ready folder's own settings record, as a new station has it.
  CreateDirectoryA(dir_.File("Msg_db").c_str(), nullptr);
  ASSERT_TRUE(CopyFolderFiles(ReadyFolder() + "Msg_db\\", dir_.File("Msg_db\\")));
  // Should the dialog ask whether to save, nothing is saved.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "no");
  ProgramProcess client;
  const HWND frame = StartClient(client);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  ASSERT_NE(frame, nullptr);
  const HWND bottomBar = BottomBar(frame);
  PostMessageW(bottomBar, WM_MOUSEMOVE, 0, MAKELPARAM(490, 10));
  PostMessageW(bottomBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(490, 10));
  const HWND settings = client.WaitForWindow("System settings", kStartMs, L"#32770");
  ASSERT_NE(settings, nullptr);
  PostMessageW(settings, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(settings); }, kStartMs));
  EXPECT_EQ(ReadFileBytes(Boxes()), "") << "nothing was changed";
  EXPECT_TRUE(client.Running());
}

}  // namespace
