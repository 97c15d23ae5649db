// The viewer's window classes in a host window on the screen, with the host's button pictures
// and cursors (ViewerTest.rc): the wall's layouts, pages, keys and commands; a view against the
// fake RTSP camera with its picture, caption, recordings, snapshots, talk, PTZ by mouse and
// motion areas; the log page's colours; and the window helpers for placements and popup menus.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Adpcm.h"
#include "AviFacts.h"
#include "ICamera.h"
#include "JpgDecoder.h"
#include "RecordNames.h"
#include "VideoWndFrame.h"
#include "WallLayout.h"
#include "WindowPlacement.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

using namespace tolvakit;
using testing_support::TempDir;
using testing_support::WaitFor;

namespace {

// For waits that depend on the camera, on recordings or on timers; the others use WaitFor's own
// default.
constexpr DWORD kWaitMs = 30000;

// The host's window: keeps what the wall reports.
class HostWindow : public CWnd {
 public:
  std::vector<std::pair<int, int>> notices;  // code, view index

  // Notices pile up for the whole test, so this tells whether one came at any time so far, not
  // whether it was the latest. For a layout change the second number is the mode, not a view.
  bool Heard(int code, int index) const {
    return std::find(notices.begin(), notices.end(), std::make_pair(code, index)) != notices.end();
  }

 protected:
  LRESULT OnWallNotice(WPARAM code, LPARAM index) {
    notices.emplace_back(static_cast<int>(code), static_cast<int>(index));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWindow, CWnd)
  ON_MESSAGE(CVideoWndFrame::kMsgViewNotify, &HostWindow::OnWallNotice)
END_MESSAGE_MAP()

bool Visible(CVideoWndEx* view) { return (view->GetStyle() & WS_VISIBLE) != 0; }

// GetWindowRect answers in screen coordinates; they are turned into the frame's client
// coordinates, in which LayoutCells gives its cells.
CRect RectInFrame(CVideoWndFrame& frame, CVideoWndEx* view) {
  CRect rect;
  view->GetWindowRect(&rect);
  frame.ScreenToClient(&rect);
  return rect;
}

class Wall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host is 800 x 600 and the wall fills it, so positions in the tests can be worked out
    // from that size.
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "viewer", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600,
                               nullptr, nullptr));
    ASSERT_TRUE(frame_.Create(&host_, CRect(0, 0, 800, 600), 1));
    frame_.SetNotifyWindow(host_.m_hWnd);
    frame_.SetRecordFolder(dir_.File("rec"));
    frame_.SetSnapshotFolder(dir_.File("snap"));
  }
  void TearDown() override {
    // The wall is a child of the host and goes first. Pumping afterwards takes messages still
    // queued on this thread, so they do not run into the next test.
    frame_.DestroyWindow();
    host_.DestroyWindow();
    testing_support::PumpPending();
  }
  // Sent straight to the wall, so the test does not depend on which window has the keyboard;
  // SendMessage returns once the key is handled.
  void Key(UINT key) { frame_.SendMessage(WM_KEYDOWN, key, 0); }
  // Returns positions on the wall, not fixed windows: after a swap the same position stands for
  // another view.
  std::vector<int> VisiblePositions() {
    std::vector<int> shown;
    for (int i = 0; i < frame_.ViewCount(); ++i)
      if (Visible(frame_.View(i))) shown.push_back(i);
    return shown;
  }

  // Members are destroyed in reverse order, so the folder outlives both window objects.
  TempDir dir_;
  HostWindow host_;
  CVideoWndFrame frame_;
};

TEST_F(Wall, HoldsOneToAHundredViews) {
  for (int i = 0; i < 100; ++i) ASSERT_NE(frame_.AddView(), nullptr) << i;
  EXPECT_EQ(frame_.AddView(), nullptr);
  // Mode 11 shows 100 views to a page, so the full wall fits on one.
  frame_.SendMessage(WM_COMMAND, kCmdLayoutFirst + 11);
  EXPECT_EQ(VisiblePositions().size(), 100u);
}

TEST_F(Wall, EachLayoutShowsOnePageOfViewsInItsCells) {
  for (int i = 0; i < 10; ++i) ASSERT_NE(frame_.AddView(), nullptr);
  CRect client;
  frame_.GetClientRect(&client);
  for (int mode = 0; mode < kWallModes; ++mode) {
    SCOPED_TRACE(mode);
    frame_.SendMessage(WM_COMMAND, kCmdLayoutFirst + mode);
    ASSERT_EQ(frame_.Mode(), mode);
    const auto cells = LayoutCells(mode, client, 1);
    const auto shown = VisiblePositions();
    // Ten views fill a page in the modes up to nine views; from the 16-view mode on all ten are
    // shown and the other cells stay empty.
    ASSERT_EQ(static_cast<int>(shown.size()), std::min(ViewsPerPage(mode), 10));
    // A position can serve directly as the cell number because the wall is on its first page,
    // which starts at position 0.
    for (int position : shown) EXPECT_EQ(RectInFrame(frame_, frame_.View(position)), CRect(cells[position]));
    EXPECT_TRUE(WaitFor([&] { return host_.Heard(eWndMsg_WindowModeChange, mode); }));
  }
}

TEST_F(Wall, KeysAndCommandsMoveTheSelectionAndThePages) {
  for (int i = 0; i < 10; ++i) ASSERT_NE(frame_.AddView(), nullptr);
  frame_.SendMessage(WM_COMMAND, kCmdLayoutFirst + 4);  // 9 views, 3 columns
  Key(VK_RIGHT);
  EXPECT_EQ(frame_.Selected(), 1);
  // Down adds the number of columns: 1 + 3 = 4.
  Key(VK_DOWN);
  EXPECT_EQ(frame_.Selected(), 4);
  // Ten views at nine to a page leave position 9 alone on the second page, so selecting it also
  // turns the page.
  Key(VK_END);
  EXPECT_EQ(frame_.Selected(), 9);
  EXPECT_EQ(VisiblePositions(), std::vector<int>{9});  // the second page
  Key(VK_PRIOR);
  EXPECT_EQ(frame_.FirstShown(), 0);
  // The next page starts at 0 + 9.
  frame_.SendMessage(WM_COMMAND, kCmdNextPage);
  EXPECT_EQ(frame_.FirstShown(), 9);
  frame_.SendMessage(WM_COMMAND, kCmdPreviousPage);
  Key(VK_HOME);
  EXPECT_EQ(frame_.Selected(), 0);
  Key(VK_ESCAPE);
  Key(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] {
    // Escape and Return report the same notice, so two are expected. The braces turn the code into
    // an int, which makes the pair the same type as those in the list.
    return std::count(host_.notices.begin(), host_.notices.end(), std::make_pair(int{eWndMsg_ExitFullScreen}, 0)) == 2;
  }));
  // Left over from the Down key above; the host keeps its notices.
  EXPECT_TRUE(host_.Heard(eWndMsg_FocusChange, 4));
}

TEST_F(Wall, DoubleClicksShowOneViewAndDraggingSwapsViews) {
  for (int i = 0; i < 4; ++i) ASSERT_NE(frame_.AddView(), nullptr);
  CVideoWndEx* third = frame_.View(2);
  // The view clicked on is shown alone, and not the first one, so the wall has to turn to the page
  // of position 2.
  third->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(frame_.Mode(), 0);
  EXPECT_EQ(VisiblePositions(), std::vector<int>{2});
  // A double click beside the panel's buttons does the same.
  third->Panel().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(300, 10));
  ASSERT_TRUE(WaitFor([&] { return frame_.Mode() == 1; }));
  EXPECT_EQ(VisiblePositions().size(), 4u);

  // Drag the first view onto the fourth.
  CVideoWndEx* first = frame_.View(0);
  CVideoWndEx* fourth = frame_.View(3);
  CRect target;
  fourth->GetWindowRect(&target);
  CPoint drop = target.CenterPoint();
  // Mouse messages carry client coordinates of the window that receives them. The release goes to
  // the view where the drag began, so the middle of the fourth view is expressed in the first
  // view's coordinates.
  first->ScreenToClient(&drop);
  first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
  first->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
  // The window objects stay the same and trade positions, and with them their cells.
  EXPECT_EQ(frame_.View(0), fourth);
  EXPECT_EQ(frame_.View(3), first);
  // In the two-column wall 800 pixels wide the second column starts at 400; the border adds 1.
  EXPECT_EQ(RectInFrame(frame_, first).left, 400 + 1);
}

TEST_F(Wall, PanelsHideAndFoldersOpenQuotedInTheExplorer) {
  CVideoWndEx* view = frame_.AddView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Panel().GetStyle() & WS_VISIBLE);
  frame_.SendMessage(WM_COMMAND, kCmdTogglePanels);
  EXPECT_FALSE(view->Panel().GetStyle() & WS_VISIBLE);

  const std::string log = dir_.File("launches.txt");
  // With this variable set, launches are written to the file as lines that the test can read; it
  // is removed again so that later tests are not affected.
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", log.c_str());
  // The space in the name is what makes the quotes matter.
  frame_.SetRecordFolder(dir_.File("my videos"));
  frame_.SendMessage(WM_COMMAND, kCmdOpenRecordFolder);
  frame_.SendMessage(WM_COMMAND, kCmdOpenSnapshotFolder);
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);
  const std::string lines = testing_support::ReadFileBytes(log);
  // The tab after the closing quote is part of the search, so nothing may follow the folder in the
  // command.
  EXPECT_NE(lines.find("exec\tExplorer.exe \"" + dir_.File("my videos") + "\"\t"), std::string::npos) << lines;
  EXPECT_NE(lines.find("exec\tExplorer.exe \"" + dir_.File("snap") + "\"\t"), std::string::npos) << lines;
}

// --- A view with a camera -----------------------------------------------------------------------
class LiveView : public Wall {
 protected:
  void SetUp() override {
    Wall::SetUp();
    ASSERT_TRUE(fake_.Listening());
    fake_.SetAccount("admin", "pw");
    // A single colour lets the picture test recognise the camera's frames in a capture of the
    // window.
    fakes::FrameStyle style = fakes::PlainStyle(0x2060E0);
    style.width = 320;
    style.height = 240;
    fake_.SetFrameStyle(style);
  }
  void TearDown() override {
    // The camera is still running here, and the view is closed before its window is destroyed. The
    // pointer is null if the test stopped before Open added the view.
    if (view_) view_->Close();
    Wall::TearDown();
  }
  void Open() {
    frame_.AddView();
    // The second view is used so that index 1 and the number 2 shown to people cannot be mixed up
    // unnoticed, as in the caption's [2] and the folder's 02_.
    view_ = frame_.AddView();  // index 1: the second view
    ASSERT_NE(view_, nullptr);
    // One view to a page: the camera's view gets the whole wall once it is selected.
    frame_.SendMessage(WM_COMMAND, kCmdLayoutFirst + 0);
    frame_.Select(1);
    ViewCamera camera{"127.0.0.1", fake_.Port(), "admin", "pw", "Porch"};
    ASSERT_EQ(view_->Open(camera), 0);
    // Tests go on from here with a view that has reported itself working, but a decoded picture
    // may still be a moment away.
    ASSERT_TRUE(WaitFor([&] { return host_.Heard(eWndMsg_StartWorking, 1); }, kWaitMs));
  }
  // Searches the requests since the last ClearLog, so a test clears the log first when an earlier
  // request could match.
  bool Requested(const std::string& text) {
    for (const std::string& request : fake_.Requests())
      if (request.find(text) != std::string::npos) return true;
    return false;
  }
  bool Logged(const std::string& text) {
    for (const ViewLogLine& line : view_->LogLines())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Goes straight to the view and is handled before it returns, so the panel can be checked on the
  // next line.
  void Command(UINT id) { view_->SendMessage(WM_COMMAND, id, 0); }

  fakes::FakeRtspCamera fake_;
  CVideoWndEx* view_ = nullptr;
};

TEST_F(LiveView, ShowsThePictureInsideTheSelectedFrameWithTheCaptionBelow) {
  Open();
  const std::string port = std::to_string(fake_.Port());
  const std::string caption = view_->Panel().Caption();
  EXPECT_NE(caption.find("(127.0.0.1:" + port + ") [2]"), std::string::npos) << caption;
  // A fresh capture is taken on each try, because the first frame may not be drawn yet. The
  // averaged area keeps 40 pixels off the left and bottom edges and starts at half height.
  ASSERT_TRUE(WaitFor([&] {
    const auto shot = testing_support::CaptureWindow(view_->m_hWnd);
    const CRect picture = view_->PictureRect();
    return testing_support::LooksLike(
        shot.MeanOf(picture.left + 40, picture.top + picture.Height() / 2, picture.left + 200, picture.bottom - 40),
        0x2060E0);
  }));
  // Repaints the view, so the frame and the panel are up to date in the capture that follows.
  view_->RedrawWindow();
  const auto shot = testing_support::CaptureWindow(view_->m_hWnd);
  // Column 0 is the outermost one, where the selection frame is drawn; the panel is sampled near
  // the bottom right corner.
  EXPECT_TRUE(testing_support::LooksLike(shot.At(0, 100), 0xFAE13C));  // the selected view's frame
  EXPECT_TRUE(testing_support::LooksLike(shot.At(shot.width - 5, shot.height - 10), 0x2355B5));  // the panel
}

TEST_F(LiveView, RecordsIntoAFolderOfTheViewAndCameraAndStartsANewFileWhenOneIsFull) {
  Open();
  // The same command starts and stops: the second one below ends the recording.
  Command(kCmdRecord);
  ASSERT_TRUE(view_->Recording());
  EXPECT_EQ(view_->Panel().StatusText(), "Start record");
  EXPECT_TRUE(view_->Panel().IsActive(kCmdRecord));
  const std::string first = view_->RecordPath();
  // View index 1 gives 02, followed by the camera's address and port.
  const std::string folder = dir_.File("rec") + "\\02_127.0.0.1(" + std::to_string(fake_.Port()) + ")\\";
  EXPECT_EQ(first.compare(0, folder.size(), folder), 0) << first;
  EXPECT_EQ(first.substr(first.size() - 4), ".avi");

  // A file is cut after its length; a manual recording goes on in a new file.
  view_->SetTickMaxPerFile(1500);
  // The log tells when the switch has happened. The new path is read after that, or it could still
  // be the first file's.
  ASSERT_TRUE(WaitFor([&] { return Logged("auto restart recording"); }, kWaitMs));
  EXPECT_TRUE(Logged("switch record file,m_dwTickMaxPerFile=1500"));
  ASSERT_TRUE(view_->Recording());
  const std::string second = view_->RecordPath();
  EXPECT_NE(second, first);
  // Back to the long limit, or the second file would soon be cut as well and a third one started.
  view_->SetTickMaxPerFile(CVideoWndEx::kDefaultTickMaxPerFile);
  // Five more frames give the second file something to hold before it is stopped.
  const uint64_t until = fake_.FramesSent() + 5;
  ASSERT_TRUE(WaitFor([&] { return fake_.FramesSent() >= until; }, kWaitMs));
  Command(kCmdRecord);
  EXPECT_FALSE(view_->Recording());
  EXPECT_FALSE(view_->Panel().IsActive(kCmdRecord));
  // Both files are read after the recording has stopped. How many frames each holds depends on
  // timing, so one is enough.
  for (const std::string& file : {first, second}) {
    const AviReading avi = ReadAvi(testing_support::ReadFileBytes(file));
    EXPECT_TRUE(avi.wellFormed) << file << ": " << avi.problem;
    EXPECT_GE(avi.totalFrames, 1u) << file;
  }
}

TEST_F(LiveView, AnAlarmRecordingEndsAfterTheWallsAlarmLength) {
  Open();
  // One second keeps the test short; the length is set on the wall and has to reach the view's
  // recording.
  frame_.SetAlarmSeconds(1);
  ASSERT_EQ(view_->StartRecord(kRecordAlarm), 0);
  // "_Alarm.avi" is 10 characters long.
  EXPECT_EQ(view_->RecordPath().substr(view_->RecordPath().size() - 10), "_Alarm.avi");
  // Nobody sends a stop: the recording has to end by itself, and unlike a manual one it must not
  // go on in a new file.
  ASSERT_TRUE(WaitFor([&] { return !view_->Recording(); }, kWaitMs));
  EXPECT_FALSE(Logged("auto restart recording"));
}

TEST_F(LiveView, SnapshotsAreJpegFilesOfThePictureAndAFolderThatCannotBeMadeIsShown) {
  Open();
  ASSERT_TRUE(WaitFor([&] {
    // Repeated until it works, since a snapshot can fail while no picture has been decoded yet.
    Command(kCmdSnapshot);
    return view_->Panel().StatusText() == "snap ok";
  }, kWaitMs));
  EXPECT_TRUE(view_->Panel().IsActive(kCmdSnapshot));
  const std::string path = view_->LastSnapshotPath();
  // The compared part includes the backslash, so a folder whose name merely begins with "snap"
  // would not pass.
  EXPECT_EQ(path.compare(0, dir_.File("snap").size() + 1, dir_.File("snap") + "\\"), 0) << path;
  const std::string jpeg = testing_support::ReadFileBytes(path);
  CJpgDecoder decoder;
  // Both are passed by address: 640 x 480 goes in and the 320 x 240 of the camera's frames must
  // come out.
  int32_t width = 640, height = 480;  // the size announced: the picture's own comes back
  ASSERT_EQ(decoder.Decode(&width, &height, reinterpret_cast<const uint8_t*>(jpeg.data()),
                           static_cast<int32_t>(jpeg.size())),
            0);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  // The panel shows the snapshot for a second only.
  ASSERT_TRUE(WaitFor([&] { return !view_->Panel().IsActive(kCmdSnapshot); }, kWaitMs));

  // A file stands where the parent folder would have to be, so "inside" cannot be created under
  // it.
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("plain"), "a file, not a folder"));
  frame_.SetSnapshotFolder(dir_.File("plain") + "\\inside");
  Command(kCmdSnapshot);
  EXPECT_EQ(view_->Panel().StatusText(), "Fail to Create Folder:[" + dir_.File("plain") + "\\inside]");
}

TEST_F(LiveView, TalkSendsTheWallsCapturedSoundUntilStopped) {
  std::string pcm;
  // Three blocks of 320 samples. The ramp starts again with each block, running from -9000 to 319
  // x 61 - 9000 = 10459, which fits 16 bits, so all three blocks hold the same sound.
  for (int i = 0; i < 3 * 320; ++i) {
    const int16_t sample = static_cast<int16_t>((i % 320) * 61 - 9000);
    pcm.append(reinterpret_cast<const char*>(&sample), 2);
  }
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("capture.pcm"), pcm));
  // The variable points at the folder holding capture.pcm and has to be set before talking starts.
  SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", dir_.Path().c_str());
  Open();
  Command(kCmdTalk);
  EXPECT_TRUE(view_->Talking());
  EXPECT_TRUE(view_->Panel().IsActive(kCmdTalk));
  ASSERT_TRUE(WaitFor([&] { return fake_.TalkPackets().size() >= 3; }, kWaitMs));
  EXPECT_TRUE(Requested("cmd=startspeak\r\n"));
  uint8_t mulaw[320];
  // 640 bytes are 320 samples of 16 bits, and each becomes one byte.
  ASSERT_EQ(CAdpcm::Encode(reinterpret_cast<const int16_t*>(pcm.data()), 640, mulaw, 320), 320);
  // The sound starts after the packet's first 16 bytes. The test encodes the first block itself
  // and expects the very same bytes.
  EXPECT_EQ(fake_.TalkPackets()[0].substr(16), std::string(reinterpret_cast<const char*>(mulaw), 320));
  // Sent a second time, the command ends the talk, and the camera has to be told so.
  Command(kCmdTalk);
  EXPECT_FALSE(view_->Talking());
  ASSERT_TRUE(WaitFor([&] { return Requested("cmd=stopspeak\r\n"); }, kWaitMs));
  SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", nullptr);
}

TEST_F(LiveView, TheLeftButtonOnAnEdgeTurnsTheCameraUntilReleased) {
  Open();
  const CRect picture = view_->PictureRect();
  // Half height keeps the left and right points out of the top and bottom bands.
  const int middleY = picture.top + picture.Height() / 2;
  struct Case {
    CPoint at;
    const char* direction;
  } cases[] = {{{picture.left + 3, middleY}, "left"},
               {{picture.right - 3, middleY}, "right"},
               {{picture.left + picture.Width() / 2, picture.top + 2}, "up"},
               {{picture.left + picture.Width() / 2, picture.bottom - 2}, "down"}};
  for (const Case& c : cases) {
    // Otherwise the stop of the case before would satisfy the wait for this one.
    fake_.ClearLog();
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y));
    ASSERT_TRUE(WaitFor([&] { return Requested(std::string("cmd=ptz\r\ndir=") + c.direction + "\r\n"); }, kWaitMs))
        << c.direction;
    // The release sends the stop, without which the camera would be left turning.
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
    ASSERT_TRUE(WaitFor([&] { return Requested("cmd=ptz\r\ndir=stop\r\n"); }, kWaitMs)) << c.direction;
  }
  // The middle of the picture turns nothing.
  fake_.ClearLog();
  // 100 pixels in is beyond the band, which is at most 32 wide. That nothing was sent cannot be
  // waited for, so a press on the edge follows: once its stop has arrived, a request from the
  // middle would be in the log too.
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(picture.left + 100, middleY));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(picture.left + 100, middleY));
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(picture.left + 3, middleY));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(picture.left + 3, middleY));
  ASSERT_TRUE(WaitFor([&] { return Requested("dir=stop"); }, kWaitMs));
  int turns = 0;
  // The comparison adds 1 for a PTZ request and 0 for another.
  for (const std::string& request : fake_.Requests()) turns += request.find("cmd=ptz") != std::string::npos;
  EXPECT_EQ(turns, 2);  // only the press on the edge and its release
}

TEST_F(LiveView, ADraggedRectangleMarksMotionAreasAndTheRightButtonCancels) {
  Open();
  view_->SetMotionEditing(true);
  const CRect picture = view_->PictureRect();
  const CPoint centre = picture.CenterPoint();
  fake_.ClearLog();
  // This corner lies in the PTZ bands. With motion editing on, the press has to start a rectangle
  // instead, which the check for "cmd=ptz" below confirms.
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(picture.left + 1, picture.top + 1));
  view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  // The centre itself belongs to cell (20, 15). One pixel before it the drag ends in cell (19,
  // 14), so 20 x 15 = 300 cells are marked.
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x - 1, centre.y - 1));
  const MotionMask& mask = view_->Mask();
  EXPECT_TRUE(mask.Cell(0, 0));
  EXPECT_TRUE(mask.Cell(19, 14));
  EXPECT_FALSE(mask.Cell(20, 15));
  EXPECT_EQ(mask.MarkedCells(), 20 * 15);
  for (const std::string& request : fake_.Requests()) EXPECT_EQ(request.find("cmd=ptz"), std::string::npos);

  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  // The right button ends the drag, so the release that follows must not mark the lower right
  // quarter, and the count stays at 300.
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(picture.right - 2, picture.bottom - 2));
  EXPECT_EQ(mask.MarkedCells(), 20 * 15);
}

TEST_F(LiveView, TheLogPageListsTheSelectedViewsLinesInTheirLevelsColours) {
  Open();
  // The page is created after the view has already logged lines, so it has to fill itself with
  // those first.
  ASSERT_TRUE(frame_.CreateLogPage(&host_, CRect(0, 400, 800, 600), 2));
  CListCtrl& list = frame_.LogPage().List();
  EXPECT_EQ(list.GetItemCount(), static_cast<int>(view_->LogLines().size()));
  // The view is the selected one, so its new line has to appear at the end of the open page.
  view_->AddLog(3, "camera on fire");
  const int last = list.GetItemCount() - 1;
  EXPECT_EQ(std::string(list.GetItemText(last, 2)), "camera on fire");
  EXPECT_EQ(std::string(list.GetItemText(last, 0)), "Error");
  // The level is kept as the item's data, which the list hands over again when the line is drawn.
  EXPECT_EQ(list.GetItemData(last), 3u);

  // Lines are drawn in their level's colour: the list asks its parent, the page hands it back.
  const struct {
    // The last case has more bits set above the low word and still gets the colour of level 3.
    LPARAM level;
    COLORREF colour;
  } cases[] = {{0, RGB(0, 0, 255)}, {1, RGB(0, 0, 0)}, {2, RGB(255, 0, 255)}, {3, RGB(255, 0, 0)},
               {0x50003, RGB(255, 0, 0)}};
  for (const auto& c : cases) {
    // The notification is built by hand and sent to the page as the list would send it, so no real
    // painting is needed.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = list.m_hWnd;
    draw.nmcd.hdr.idFrom = CVideoWndLogViewerPage::kListId;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.lItemlParam = c.level;
    // A colour that no level uses, so a page that leaves it alone fails every case.
    draw.clrText = RGB(1, 2, 3);
    frame_.LogPage().SendMessage(WM_NOTIFY, CVideoWndLogViewerPage::kListId, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(draw.clrText, c.colour) << c.level;
  }
}

// --- Window helpers -----------------------------------------------------------------------------
TEST(WindowHelpers, APlacementIsKeptInTheProfileAndOnlyAWholeOneIsApplied) {
  // The placement is stored through the application's profile, so an application object has to
  // exist; SetRegistryKey moves that profile from an INI file to the registry.
  CWinApp app("TolvakitViewerTest");
  app.SetRegistryKey("Wardvue Viewer Tests");
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "placed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 300, 200, nullptr, nullptr));
  // TRUE as the third argument stores the placement, FALSE applies the stored one.
  ASSERT_TRUE(KeepWindowPlacement(&window, "Viewer", TRUE, TRUE));
  window.MoveWindow(200, 220, 180, 150);
  ASSERT_TRUE(KeepWindowPlacement(&window, "Viewer", FALSE, TRUE));
  CRect rect;
  window.GetWindowRect(&rect);
  // The placement from before the move: 40 + 300 = 340 and 50 + 200 = 250.
  EXPECT_EQ(rect, CRect(40, 50, 340, 250));
  EXPECT_TRUE(window.IsWindowVisible());

  // A value of another length leaves the window as it is.
  const BYTE shorter[43] = {};
  ASSERT_TRUE(app.WriteProfileBinary("Settings", "Viewer", shorter, sizeof shorter));
  window.MoveWindow(200, 220, 180, 150);
  EXPECT_FALSE(KeepWindowPlacement(&window, "Viewer", FALSE, TRUE));
  window.GetWindowRect(&rect);
  // Still where MoveWindow put it: 200 + 180 = 380 and 220 + 150 = 370.
  EXPECT_EQ(rect, CRect(200, 220, 380, 370)) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;

  // Stores a whole value again, since the short one has replaced the first. Applying it with FALSE
  // at the end then hides the window.
  ASSERT_TRUE(KeepWindowPlacement(&window, "Viewer", TRUE, TRUE));
  ASSERT_TRUE(KeepWindowPlacement(&window, "Viewer", FALSE, FALSE));
  EXPECT_FALSE(window.IsWindowVisible());
  window.DestroyWindow();
  // The profile outlives the process, so its key is deleted or the next run would find these
  // values.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wardvue Viewer Tests");
}

enum { kCmdGrey = 501, kCmdTick = 502, kCmdGone = 503, kCmdAfter = 504, kCmdInSub = 505, kCmdNoHandler = 506 };

class MenuTarget : public CWnd {
 public:
  // The ids in the order in which the handlers were called.
  std::vector<UINT> asked;

 protected:
  void OnGrey(CCmdUI* item) { asked.push_back(item->m_nID), item->Enable(FALSE); }
  void OnTick(CCmdUI* item) { asked.push_back(item->m_nID), item->SetCheck(1); }
  void OnGone(CCmdUI* item) {
    asked.push_back(item->m_nID);
    // The item removes itself while the menu is being walked, so those behind it move up by one. A
    // walk that simply went on to the next index would miss "after".
    item->m_pMenu->DeleteMenu(item->m_nIndex, MF_BYPOSITION);
  }
  void OnAfter(CCmdUI* item) { asked.push_back(item->m_nID), item->Enable(FALSE); }
  void OnInSub(CCmdUI* item) { asked.push_back(item->m_nID); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuTarget, CWnd)
  ON_UPDATE_COMMAND_UI(kCmdGrey, &MenuTarget::OnGrey)
  ON_UPDATE_COMMAND_UI(kCmdTick, &MenuTarget::OnTick)
  ON_UPDATE_COMMAND_UI(kCmdGone, &MenuTarget::OnGone)
  ON_UPDATE_COMMAND_UI(kCmdAfter, &MenuTarget::OnAfter)
  ON_UPDATE_COMMAND_UI(kCmdInSub, &MenuTarget::OnInSub)
END_MESSAGE_MAP()

TEST(WindowHelpers, APopupMenusItemsAreOfferedToTheWindowsUpdateHandlers) {
  MenuTarget target;
  ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CMenu popup;
  CMenu sub;
  ASSERT_TRUE(popup.CreatePopupMenu());
  ASSERT_TRUE(sub.CreatePopupMenu());
  sub.AppendMenu(MF_STRING, kCmdInSub, "in sub");
  popup.AppendMenu(MF_STRING, kCmdGrey, "grey");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, kCmdTick, "tick");
  popup.AppendMenu(MF_STRING, kCmdGone, "gone");
  popup.AppendMenu(MF_STRING, kCmdAfter, "after");
  popup.AppendMenu(MF_STRING, kCmdNoHandler, "no handler");
  // The popup takes over the submenu's handle and destroys it along with itself; without Detach
  // the CMenu object would destroy it a second time.
  popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "sub");
  UpdatePopupMenu(&target, &popup);
  // The separator and the item without a handler do not appear here, while the submenu's item
  // does.
  EXPECT_EQ(target.asked, (std::vector<UINT>{kCmdGrey, kCmdTick, kCmdGone, kCmdAfter, kCmdInSub}));
  // Seven entries were added, counting the separator and the submenu, and one is gone.
  EXPECT_EQ(popup.GetMenuItemCount(), 6);  // "gone" removed itself
  EXPECT_TRUE(popup.GetMenuState(kCmdGrey, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(popup.GetMenuState(kCmdTick, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(popup.GetMenuState(kCmdAfter, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(popup.GetMenuState(kCmdNoHandler, MF_BYCOMMAND) & MF_GRAYED);  // only a frame greys those
  target.DestroyWindow();
}

}  // namespace
