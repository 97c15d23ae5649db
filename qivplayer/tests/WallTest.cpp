// The wall of panes in the real player: layouts, ".asf" files through the device SDK (checked
// against its call journal), AVI files through DirectShow under Wine, the pane menu, drops,
// dragging one pane onto another and full screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PlayerFixture.h"
#include "Recordings.h"
#include "app/PlayerGlobals.h"
#include "app/PlayerLang.h"
#include "playback/PlayPane.h"
#include "res/Resource.h"
#include "support/TempDir.h"
#include "support/VxJournal.h"
#include "support/WindowDriver.h"
#include "views/PlayCtrlView.h"
#include "views/QivPlayerView.h"
#include "views/WallGeometry.h"

namespace {

using namespace qiv_test;
using namespace testing_support;

constexpr DWORD kPlayWaitMs = 60000;

class QivWall : public QivPlayer {
 protected:
  void SetUp() override {
    QivPlayer::SetUp();
    if (HasFatalFailure()) return;
    wall = frame->GetWall();
    ASSERT_NE(wall, nullptr);
    vx_test::ClearJournal();
  }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_VXSDK_OPEN_HOLD", nullptr);
    QivPlayer::TearDown();
  }

  // A recording in the device SDK's format, colours one after the other.
  std::string SdkFile(const std::string& name, int framesPerColour, std::vector<uint32_t> colours = {0xC02020}) {
    const std::string path = files.File(name);
    EXPECT_TRUE(vx_test::WriteRecording(path, colours, framesPerColour, 25.0, 64, 48));
    return path;
  }
  std::string AviFile(const std::string& name, double seconds, bool withSound, uint32_t colour = 0x20C020) {
    const std::string path = files.File(name);
    EXPECT_TRUE(WriteAviRecording(path, seconds, 25, colour, withSound));
    return path;
  }
  bool WaitFree(CPlayPane* pane, DWORD ms = kPlayWaitMs) {
    return WaitFor([&] { return !pane->IsBusy(); }, ms);
  }
  // Opens run on threads of their own: waits until the pane has the open's result.
  bool Opened(CPlayPane* pane) {
    return WaitFor([&] { return !pane->IsOpening(); }, kPlayWaitMs);
  }
  CRect ChildRect(HWND child) const {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, wall->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return CRect(rect);
  }
  static std::string Handle(const CPlayPane* pane) { return std::to_string(pane->GetSdkHandle()); }

  TempDir files;
  CQivPlayerView* wall = nullptr;
};

TEST_F(QivWall, LayoutsPlacePanesAndTheirVideo) {
  CRect client;
  wall->GetClientRect(&client);
  for (int count : {4, 9, 64, 1}) {
    wall->SetLayout(count);
    const std::vector<CRect> cells = wall::Cells(client, count);
    ASSERT_EQ(wall->m_cells.size(), cells.size()) << count;
    for (int i = 0; i < count; ++i) {
      CPlayPane* pane = wall->GetPane(i);
      EXPECT_EQ(pane->m_cell, cells[i]) << count << " pane " << i;
      EXPECT_EQ(pane->m_number, i + 1);
      const int margin = cells[i].Width() / 8 + 1;
      EXPECT_EQ(ChildRect(pane->m_videoHandle),
                CRect(cells[i].left + margin, cells[i].top + 16, cells[i].right - margin, cells[i].bottom - 6))
          << count << " pane " << i;
    }
    // The panes beyond the count are hidden.
    if (count < 64) EXPECT_TRUE(ChildRect(wall->GetPane(count)->m_videoHandle).IsRectEmpty());
  }
}

TEST_F(QivWall, SdkListPlaysInOrderAndEndsFree) {
  const std::vector<CString> list = {SdkFile("A1_1.asf", 5).c_str(), SdkFile("A1_2.asf", 5).c_str(),
                                     SdkFile("A1_3.asf", 5).c_str()};
  ASSERT_EQ(wall->PlayList(list), 1);
  CPlayPane* pane = wall->GetPane(0);
  EXPECT_TRUE(pane->m_listMode);
  ASSERT_TRUE(WaitFree(pane));
  EXPECT_EQ(pane->GetListIndex(), 0u);
  EXPECT_FALSE(pane->m_open);
  const std::vector<std::string> opened = vx_test::JournalLines("VX_SDK_Playback");
  ASSERT_EQ(opened.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(opened[i].find(Journalled(std::string(list[i]))), std::string::npos) << opened[i];
  }
  // Every playback the pane opened was stopped again.
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_StopPlayback").size(), 3u);
}

// A channel's list goes on past files that do not open, wherever they stand, plays each entry
// once and ends free.
TEST_F(QivWall, SdkListGoesOnPastFilesThatDoNotOpen) {
  struct Case {
    const char* entries;  // g: a recording, b: a file that is none
  };
  const Case cases[] = {{"gbg"}, {"ggb"}, {"bbg"}, {"bb"}};
  for (const Case& c : cases) {
    std::vector<CString> list;
    std::string opened;
    for (size_t i = 0; c.entries[i]; ++i) {
      const std::string name = std::string("L") + c.entries + "_" + std::to_string(i) + ".asf";
      if (c.entries[i] == 'g') {
        list.push_back(SdkFile(name, 5).c_str());
        opened += "1";
      } else {
        WriteFileBytes(files.File(name), "not a recording");
        list.push_back(files.File(name).c_str());
        opened += "0";
      }
    }
    vx_test::ClearJournal();
    wall->PlayList(list);
    CPlayPane* pane = wall->GetPane(0);
    ASSERT_TRUE(WaitFree(pane)) << c.entries;
    std::string seen;
    for (const std::string& line : vx_test::JournalLines("VX_SDK_Playback")) {
      seen += line.substr(line.size() - 2) == "=0" ? "0" : "1";
    }
    EXPECT_EQ(seen, opened) << c.entries;
    EXPECT_EQ(pane->GetListIndex(), 0u) << c.entries;
  }
}

TEST_F(QivWall, SdkSpeedStepsSeekAndPause) {
  ASSERT_EQ(wall->PlayFile(SdkFile("Cam1_long.asf", 250, {0x2020C0, 0xC0C020}).c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  CPlayPane* pane = wall->GetPane(0);
  ASSERT_TRUE(pane->m_open && pane->m_sdk);
  EXPECT_NEAR(pane->m_length, 20, 1);
  const std::string h = Handle(pane);
  auto speedCall = [&](int code) { return vx_test::CallText("VX_SDK_PlayBackControl", {h, "3", std::to_string(code), "null"}) + "=0"; };

  struct Step {
    bool faster;
    int code;
    const char* label;
  };
  const Step steps[] = {{false, -1, "0.9x"}, {true, 0, "1.0x"}, {true, 2, "2.0x"}};
  for (const Step& step : steps) {
    vx_test::ClearJournal();
    step.faster ? wall->FasterSelected() : wall->SlowerSelected();
    EXPECT_EQ(vx_test::JournalLines("VX_SDK_PlayBackControl"), std::vector<std::string>{speedCall(step.code)});
    EXPECT_EQ(GetText(::GetDlgItem(frame->GetPlayControls()->m_hWnd, IDC_CTRL_RATE)), step.label);
  }
  for (int i = 0; i < 12; ++i) wall->FasterSelected();
  EXPECT_NEAR(pane->GetSpeed(), 10.0, 1e-9);
  for (int i = 0; i < 20; ++i) wall->SlowerSelected();
  vx_test::ClearJournal();
  wall->SlowerSelected();
  EXPECT_NEAR(pane->GetSpeed(), 0.1, 1e-9);
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_PlayBackControl"), std::vector<std::string>{speedCall(-9)});

  vx_test::ClearJournal();
  EXPECT_EQ(wall->SeekSelected(9999), 1);
  const std::vector<std::string> seek = vx_test::JournalLines("VX_SDK_PlayBackControl");
  ASSERT_EQ(seek.size(), 2u);
  EXPECT_EQ(seek[0], vx_test::CallText("VX_SDK_PlayBackControl", {h, "5", "99", "null"}) + "=0");
  // The query always gets a real int to write into.
  EXPECT_EQ(seek[1].rfind("VX_SDK_PlayBackControl(" + h + ",9,0,0x", 0), 0u) << seek[1];

  // Pause and resume from the pane's menu.
  wall->m_menuPane = pane;
  vx_test::ClearJournal();
  wall->SendMessage(WM_COMMAND, ID_PANE_PAUSE, 0);
  EXPECT_TRUE(pane->m_paused);
  wall->SendMessage(WM_COMMAND, ID_PANE_PAUSE, 0);
  EXPECT_TRUE(pane->m_playing);
  EXPECT_EQ(vx_test::JournalLines("VX_SDK_PlayBackControl"),
            (std::vector<std::string>{vx_test::CallText("VX_SDK_PlayBackControl", {h, "2", "0", "null"}) + "=0",
                                      vx_test::CallText("VX_SDK_PlayBackControl", {h, "0", "0", "null"}) + "=0"}));
  wall->StopAll();
  EXPECT_FALSE(pane->IsBusy());
  EXPECT_EQ(wall->SeekSelected(5000), 0);
}

TEST_F(QivWall, RefreshShowsPositionLengthAndFile) {
  const std::string path = SdkFile("Cam2_clip.asf", 100);
  ASSERT_EQ(wall->PlayFile(path.c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  wall->RefreshControls();
  HWND bar = frame->GetPlayControls()->m_hWnd;
  const std::string time = GetText(::GetDlgItem(bar, IDC_CTRL_TIME));
  EXPECT_EQ(time.substr(8), "/00:00:04") << time;
  wall->StopAll();
  wall->RefreshControls();
  EXPECT_EQ(GetText(::GetDlgItem(bar, IDC_CTRL_TIME)), "00:00:00/00:00:00");
}

TEST_F(QivWall, AviWithSoundPlaysToItsEndAndFreesThePane) {
  const std::string path = AviFile("M20260101_101010.avi", 2.0, true);
  ASSERT_EQ(wall->PlayFile(path.c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  CPlayPane* pane = wall->GetPane(0);
  EXPECT_TRUE(pane->m_open);
  EXPECT_FALSE(pane->m_sdk);
  // The length, as the refresh reads it (a graph with sound tells it a moment after it starts).
  EXPECT_TRUE(WaitFor([&] {
    double progress = 0;
    pane->GetProgress(&progress);
    return std::abs(pane->m_length - 2.0) < 0.1;
  })) << pane->m_length;
  EXPECT_TRUE(pane->GetPlayer().HasGraph());
  EXPECT_TRUE(WaitFree(pane));
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_Playback").empty());
}

TEST_F(QivWall, SeekInAnAviWithSoundCompletes) {
  const std::string path = AviFile("M20260101_101011.avi", 6.0, true);
  ASSERT_EQ(wall->PlayFile(path.c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  CPlayPane* pane = wall->GetPane(0);
  // Seek once the file is under way.
  EXPECT_TRUE(WaitFor([&] {
    double at = 0;
    pane->GetPosition(&at);
    return at > 0.2;
  }));
  const ULONGLONG started = GetTickCount64();
  EXPECT_TRUE(pane->Seek(8000));
  double position = 0;
  pane->GetPosition(&position);
  EXPECT_GE(position, 4.0);
  ASSERT_TRUE(WaitFree(pane));
  // The end came from the sought place, not after the whole file.
  EXPECT_LT(GetTickCount64() - started, 5500u);
}

TEST_F(QivWall, DirectShowRefusesShortPathsAndTakesCapitalAsf) {
  CDirectShowPlayer player;
  EXPECT_FALSE(player.Open("C:\\a\\123456789.avi", wall->m_hWnd));  // 18 characters
  EXPECT_FALSE(player.HasGraph());

  const std::string capital = AviFile("X.ASF", 1.0, false);
  ASSERT_EQ(wall->PlayFile(capital.c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  CPlayPane* pane = wall->GetPane(0);
  EXPECT_FALSE(pane->m_sdk);
  EXPECT_TRUE(pane->GetPlayer().HasGraph());
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_Playback").empty());
  EXPECT_TRUE(WaitFree(pane));

  // A file that does not open leaves the pane free.
  for (const std::string& missing : {files.File("missing_M20260101_000000.avi"), files.File("missing.asf")}) {
    EXPECT_EQ(wall->PlayFile(missing.c_str()), 1);
    EXPECT_TRUE(WaitFree(pane)) << missing;
    EXPECT_FALSE(pane->m_open);
  }
}

// The middle pixel of a BMP file as 0xRRGGBB, or -1 when the file is no readable bitmap.
long MiddlePixel(const std::string& bytes) {
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER info;
  if (bytes.size() < sizeof fileHeader + sizeof info) return -1;
  memcpy(&fileHeader, bytes.data(), sizeof fileHeader);
  memcpy(&info, bytes.data() + sizeof fileHeader, sizeof info);
  if (fileHeader.bfType != 0x4D42 || fileHeader.bfSize != bytes.size()) return -1;
  if (info.biBitCount != 24 && info.biBitCount != 32) return -1;
  const size_t stride = ((static_cast<size_t>(info.biWidth) * info.biBitCount / 8) + 3) & ~size_t{3};
  const size_t at = fileHeader.bfOffBits + static_cast<size_t>(std::abs(info.biHeight) / 2) * stride +
                    static_cast<size_t>(info.biWidth / 2) * (info.biBitCount / 8);
  if (at + 2 >= bytes.size()) return -1;
  const auto byte = [&](size_t i) { return static_cast<long>(static_cast<uint8_t>(bytes[i])); };
  return (byte(at + 2) << 16) | (byte(at + 1) << 8) | byte(at);
}

// The picture of an AVI comes from its decoder: the recording's own size and colour, whatever the
// screen shows. While a window lies over the pane (as the folder chooser did), the pane menu's
// snapshot still holds the video.
// The width and height of a BMP file.
CSize BitmapSize(const std::string& bytes) {
  BITMAPINFOHEADER info;
  if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof info) return CSize(0, 0);
  memcpy(&info, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof info);
  return CSize(info.biWidth, std::abs(info.biHeight));
}

TEST_F(QivWall, AviSnapshotIsTheDecodedPictureWhateverCoversThePane) {
  const std::string path = AviFile("M20260101_101012.avi", 40.0, false, 0xD02020);
  ASSERT_EQ(wall->PlayFile(path.c_str()), 1);
  CPlayPane* pane = wall->GetPane(0);
  ASSERT_TRUE(Opened(pane));
  auto isRed = [](long pixel) {
    return pixel >= 0 && ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
  };
  const std::string shot = files.File("shot.bmp");
  long pixel = -1;
  // Once the first picture is decoded.
  EXPECT_TRUE(WaitFor([&] {
    DeleteFileA(shot.c_str());
    pixel = pane->Snapshot(shot.c_str()) ? MiddlePixel(ReadFileBytes(shot)) : -1;
    return isRed(pixel);
  }, 35000)) << std::hex << pixel;
  EXPECT_EQ(BitmapSize(ReadFileBytes(shot)), CSize(160, 120));

  RECT video;
  GetWindowRect(pane->m_videoHandle, &video);
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, video.left, video.top,
                               video.right - video.left, video.bottom - video.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  UpdateWindow(cover);
  PumpPending();
  TempDir chosen;
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", chosen.Path().c_str());
  wall->m_menuPane = pane;
  wall->SendMessage(WM_COMMAND, ID_PANE_SNAPSHOT, 0);
  DestroyWindow(cover);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((chosen.Path() + "*.bmp").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  const std::string menuShot = ReadFileBytes(chosen.File(found.cFileName));
  EXPECT_TRUE(isRed(MiddlePixel(menuShot))) << std::hex << MiddlePixel(menuShot);
  EXPECT_EQ(BitmapSize(menuShot), CSize(160, 120));
  EXPECT_TRUE(pane->m_playing);
  wall->StopAll();
}

TEST_F(QivWall, MenuSnapshotGoesToTheChosenFolderAndResumes) {
  ASSERT_EQ(wall->PlayFile(SdkFile("Cam3_shot.asf", 250).c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  CPlayPane* pane = wall->GetPane(0);
  TempDir chosen;
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", chosen.Path().c_str());
  wall->m_menuPane = pane;
  vx_test::ClearJournal();
  wall->SendMessage(WM_COMMAND, ID_PANE_SNAPSHOT, 0);
  const std::vector<std::string> captures = vx_test::JournalLines("VX_SDK_CapturePicture");
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_NE(captures[0].find(Journalled(chosen.Path())), std::string::npos) << captures[0];
  EXPECT_EQ(captures[0].substr(captures[0].size() - 8), ".bmp\")=0");
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((chosen.Path() + "*.bmp").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(strlen(found.cFileName), strlen("20260101_101010.bmp"));
  // Paused for the picture, then playing again.
  const std::vector<std::string> controls = vx_test::JournalLines("VX_SDK_PlayBackControl");
  ASSERT_GE(controls.size(), 2u);
  EXPECT_EQ(controls.front(), vx_test::CallText("VX_SDK_PlayBackControl", {Handle(pane), "2", "0", "null"}) + "=0");
  EXPECT_EQ(controls.back(), vx_test::CallText("VX_SDK_PlayBackControl", {Handle(pane), "0", "0", "null"}) + "=0");
  EXPECT_TRUE(pane->m_playing);

  // A cancelled chooser writes nothing and still resumes.
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", "cancel");
  vx_test::ClearJournal();
  wall->SendMessage(WM_COMMAND, ID_PANE_SNAPSHOT, 0);
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_CapturePicture").empty());
  EXPECT_TRUE(pane->m_playing);
  wall->StopAll();
}

TEST_F(QivWall, MenuTextsGreyAndCheckStates) {
  CPlayPane* pane = wall->GetPane(0);
  struct Case {
    int paused, fullScreen, stretch;
    UINT snapshotState, stretchState;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {1, 0, 1, 0, MF_CHECKED}, {0, 1, 1, MF_GRAYED, MF_GRAYED},
  };
  for (const Case& c : cases) {
    pane->m_paused = c.paused;
    pane->m_fullScreen = c.fullScreen;
    pane->m_stretch = c.stretch;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PANE_MENU));
    CMenu* popup = menu.GetSubMenu(0);
    wall->PreparePaneMenu(*pane, *popup);
    HMENU handle = popup->m_hMenu;
    EXPECT_EQ(GetMenuState(handle, ID_PANE_SNAPSHOT, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), c.snapshotState);
    EXPECT_EQ(GetMenuState(handle, ID_PANE_STRETCH, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), c.stretchState);
    char text[64] = {};
    GetMenuStringA(handle, ID_PANE_PAUSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(AfxUtf8(AfxWide(text).c_str())).empty(), std::string(g_playerLang.GetText(c.paused ? "#0000" : "#0002")).empty());
  }
  pane->m_paused = pane->m_fullScreen = pane->m_stretch = 0;
}

// A drop from the shell: a DROPFILES block with wide names.
HDROP MakeDrop(const std::vector<std::wstring>& names) {
  size_t chars = 1;
  for (const std::wstring& name : names) chars += name.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  wchar_t* out = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& name : names) {
    memcpy(out, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    out += name.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(QivWall, ShellDropPlaysOnlyLowerCaseAvi) {
  const std::string avi = AviFile("M20260101_101013.avi", 10.0, false);
  const std::string capital = AviFile("M20260101_101014.AVI", 10.0, false);
  const std::string asf = SdkFile("Cam4_drop.asf", 50);
  auto wide = [](const std::string& text) { return std::wstring(AfxWide(text.c_str())); };
  wall->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({wide(capital), wide(asf), wide(avi)})), 0);
  EXPECT_EQ(std::string(wall->GetPane(0)->m_path), avi);
  EXPECT_TRUE(wall->GetPane(0)->IsBusy());
  EXPECT_FALSE(wall->GetPane(1)->IsBusy());
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_Playback").empty());
  wall->StopAll();
}

TEST_F(QivWall, DragSwapsPanesOnlyAfterTheDelay) {
  ASSERT_EQ(wall->PlayFile(SdkFile("Cam5_a.asf", 250).c_str()), 1);
  ASSERT_TRUE(Opened(wall->GetPane(0)));
  CPlayPane* first = wall->GetPane(0);
  const CPoint inFirst = wall->m_cells[0].CenterPoint();
  const CPoint inSecond = wall->m_cells[1].CenterPoint();
  auto drag = [&](DWORD heldMs) {
    wall->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inFirst.x, inFirst.y));
    wall->m_dragStart = GetTickCount() - heldMs;  // as if pressed that long ago
    wall->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inSecond.x, inSecond.y));
    const int mode = wall->m_dragMode;
    wall->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inSecond.x, inSecond.y));
    return mode;
  };
  EXPECT_EQ(drag(0), 0);
  EXPECT_EQ(wall->GetPane(0), first);
  EXPECT_EQ(drag(CQivPlayerView::kSwapDelayMs + 50), 1);
  EXPECT_EQ(wall->GetPane(1), first);
  EXPECT_EQ(first->m_cell, wall->m_cells[1]);
  EXPECT_EQ(wall->m_dragSource, -1);
  wall->StopAll();
}

TEST_F(QivWall, FullScreenByDoubleClickAndBack) {
  CRect before;
  frame->GetWindowRect(&before);
  const CPoint inFirst = wall->m_cells[0].CenterPoint();
  // Escape outside full screen does nothing.
  MSG escape = {wall->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  wall->PreTranslateMessage(&escape);
  EXPECT_TRUE(IsRectEmpty(&g_fullScreenRect));
  EXPECT_FALSE(frame->m_fullScreen);
  EXPECT_EQ(wall->m_zoomed, -1);

  wall->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(inFirst.x, inFirst.y));
  EXPECT_TRUE(frame->m_fullScreen);
  EXPECT_EQ(CRect(g_fullScreenRect), before);
  CRect view;
  wall->GetWindowRect(&view);
  EXPECT_EQ(view.TopLeft(), CPoint(0, 0));
  EXPECT_GE(view.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GE(view.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(wall->m_zoomed, 0);
  EXPECT_EQ(ChildRect(wall->GetPane(0)->m_videoHandle), wall->GetPane(0)->m_cell);

  // Escape in full screen over the pane leaves it again.
  CPoint cursor = wall->GetPane(0)->m_cell.CenterPoint();
  wall->ClientToScreen(&cursor);
  SetCursorPos(cursor.x, cursor.y);
  EXPECT_TRUE(wall->PreTranslateMessage(&escape));
  EXPECT_FALSE(frame->m_fullScreen);
  EXPECT_TRUE(IsRectEmpty(&g_fullScreenRect));
  CRect after;
  frame->GetWindowRect(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(wall->m_zoomed, -1);
}

// Closing while a pane's open hangs (a record file whose reading stalls, held up here by VXSDK's
// hold seam) takes no longer than the wall's bound for its open threads; the open, once it comes
// back, closes the playback it made itself.
TEST_F(QivWall, ClosingWhileAnOpenHangsEndsWithinTheBound) {
  const std::string hold = files.File("hold");
  ASSERT_TRUE(WriteFileBytes(hold, ""));
  SetEnvironmentVariableA("WARDVUE_SEAM_VXSDK_OPEN_HOLD", hold.c_str());
  // Should the close wait for the open after all, the hold ends after a while, so the test fails
  // instead of hanging.
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread failSafe([&] {
    WaitForSingleObject(done, 40000);
    DeleteFileA(hold.c_str());
  });
  const std::string path = SdkFile("Cam9_stalled.asf", 250);
  const ULONGLONG asked = GetTickCount64();
  ASSERT_EQ(wall->PlayFile(path.c_str()), 1);
  EXPECT_LT(GetTickCount64() - asked, 1000u) << "the wall waited for the open";
  EXPECT_TRUE(wall->GetPane(0)->IsBusy());
  EXPECT_TRUE(vx_test::WaitForJournalLine("VX_SDK_Playback("));

  const ULONGLONG closing = GetTickCount64();
  frame->DestroyWindow();
  const ULONGLONG took = GetTickCount64() - closing;
  SetEvent(done);
  failSafe.join();
  CloseHandle(done);
  // The wall's bound for its open threads is 2 s; the rest is the windows' own end.
  EXPECT_LT(took, 10000u);

  std::string handle;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<std::string> opened = vx_test::JournalLines("VX_SDK_Playback");
    if (opened.size() != 1 || opened[0].find(")=") == std::string::npos) return false;
    handle = opened[0].substr(opened[0].rfind(")=") + 2);
    return true;
  }));
  if (handle != "0") {
    EXPECT_TRUE(vx_test::WaitForJournalLine(vx_test::CallText("VX_SDK_StopPlayback", {handle}), 30000)) << handle;
  }
}

}  // namespace
