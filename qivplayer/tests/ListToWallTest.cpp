// The wall fed by the record list in the real player, on recordings of the suite's own writers:
// Play all by file and by channel, Next and Previous with their wrap, and an item dragged from
// the list onto a pane.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "app/PlayerGlobals.h"
#include "playback/PlayPane.h"
#include "res/Resource.h"
#include "support/TempDir.h"
#include "support/VxJournal.h"
#include "support/WindowDriver.h"
#include "views/PlayListView.h"
#include "views/QivPlayerView.h"

namespace {

using namespace qiv_test;
using namespace testing_support;

constexpr DWORD kPlayWaitMs = 60000;

// Three devices: A with two recordings, B and C with one each (10 s, device SDK format).
const char* const kRecordings[] = {"A\\M20260101_100000.asf", "A\\M20260101_110000.asf",
                                   "B\\M20260101_100000.asf", "C\\M20260101_100000.asf"};

class QivListToWall : public QivPlayer {
 protected:
  void SetUp() override {
    for (const char* device : {"Record", "Record\\A", "Record\\B", "Record\\C"}) {
      CreateDirectoryA(currentFolder.File(device).c_str(), nullptr);
    }
    for (const char* file : kRecordings) {
      ASSERT_TRUE(vx_test::WriteRecording(currentFolder.File(std::string("Record\\") + file), {0x3060C0}, 250, 25.0, 64, 48));
    }
    g_byFile = 0;
    QivPlayer::SetUp();
    if (HasFatalFailure()) return;
    wall = frame->GetWall();
    list = frame->GetPlayList();
    ASSERT_TRUE(WaitFor([&] { return !list->IsScanning(); }));
    ASSERT_EQ(list->GetChannelCount(), 3);
  }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_VXSDK_OPEN_HOLD", nullptr);
    if (wall) wall->StopAll();
    QivPlayer::TearDown();
  }

  void ByFile() {
    list->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_BY_FILE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(list->m_hWnd, IDC_LIST_BY_FILE)));
    ASSERT_TRUE(WaitFor([&] { return !list->IsScanning(); }));
    ASSERT_EQ(list->GetFileCount(), 4);
  }
  // Waits until the pane's open has come back and it plays.
  bool Playing(int index) {
    CPlayPane* pane = wall->GetPane(index);
    return WaitFor([&] { return !pane->IsOpening() && pane->m_open && pane->m_playing; }, kPlayWaitMs);
  }
  std::string PathOf(int index) const { return static_cast<const char*>(wall->GetPane(index)->m_path); }
  std::vector<CString> Channel(int index) const {
    std::vector<CString> files;
    EXPECT_TRUE(list->GetDeviceFilesAt(index, &files));
    return files;
  }
  // A tree item dragged from the list, the mouse moved over pane index and released there.
  int DragOntoPane(HTREEITEM item, int index) {
    NMTREEVIEWW drag = {};
    drag.hdr = {list->m_tree.m_hWnd, IDC_LIST_TREE, static_cast<UINT>(TVN_BEGINDRAGW)};
    drag.itemNew.hItem = item;
    list->SendMessage(WM_NOTIFY, IDC_LIST_TREE, reinterpret_cast<LPARAM>(&drag));
    const CPoint at = wall->m_cells[index].CenterPoint();
    wall->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    const int mode = wall->m_dragMode;
    wall->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    return mode;
  }

  CQivPlayerView* wall = nullptr;
  CPlayListView* list = nullptr;
};

// By file, file i goes to pane i or nowhere: a pane that already plays keeps its file.
TEST_F(QivListToWall, PlayAllByFileKeepsFilesOnTheirPanes) {
  ByFile();
  ASSERT_TRUE(wall->PlayDropped(1, list->GetFileAt(3)));
  ASSERT_TRUE(Playing(1));
  wall->PlayAll();
  for (int i : {0, 2, 3}) {
    ASSERT_TRUE(Playing(i)) << i;
    EXPECT_EQ(PathOf(i), std::string(list->GetFileAt(i))) << i;
    EXPECT_FALSE(wall->GetPane(i)->m_listMode);
  }
  EXPECT_EQ(PathOf(1), std::string(list->GetFileAt(3)));
  EXPECT_FALSE(wall->GetPane(4)->IsBusy());
}

// Play all starts every pane's open at once and returns at once: with the opens held up (files
// whose reading stalls) all four run together, and once they come back each pane plays its own
// file.
TEST_F(QivListToWall, PlayAllOpensThePanesTogetherWithoutWaiting) {
  ByFile();
  TempDir holding;
  const std::string hold = holding.File("hold");
  ASSERT_TRUE(WriteFileBytes(hold, ""));
  SetEnvironmentVariableA("WARDVUE_SEAM_VXSDK_OPEN_HOLD", hold.c_str());
  vx_test::ClearJournal();
  const ULONGLONG asked = GetTickCount64();
  wall->PlayAll();
  EXPECT_LT(GetTickCount64() - asked, 1000u) << "Play all waited for the opens";
  std::vector<std::string> opening;
  EXPECT_TRUE(WaitFor([&] {
    opening = vx_test::JournalLines("VX_SDK_Playback");
    return opening.size() == 4;
  }));
  for (const std::string& line : opening) EXPECT_EQ(line.find(")="), std::string::npos) << line;
  DeleteFileA(hold.c_str());
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Playing(i)) << i;
    EXPECT_EQ(PathOf(i), std::string(list->GetFileAt(i))) << i;
  }
}

// By channel, the channels in the list's order take the free panes in the wall's order, each as
// a list of its device's files.
TEST_F(QivListToWall, PlayAllByChannelFillsTheFreePanesInOrder) {
  ASSERT_TRUE(wall->PlayDropped(0, list->GetDeviceOrder()[2]));
  ASSERT_TRUE(Playing(0));
  wall->PlayAll();
  for (int channel = 0; channel < 3; ++channel) {
    const int pane = channel + 1;
    ASSERT_TRUE(Playing(pane)) << pane;
    EXPECT_TRUE(wall->GetPane(pane)->m_listMode);
    EXPECT_EQ(PathOf(pane), std::string(Channel(channel).front())) << pane;
  }
  EXPECT_FALSE(wall->GetPane(4)->IsBusy());
}

// Next and Previous step through the files or the channels, wrap at both ends and play on the
// first free pane.
TEST_F(QivListToWall, NextAndPreviousWrapAndPlayOnTheFirstFreePane) {
  struct Case {
    bool byFile;
    int from;
    bool next;
    int to;
  };
  const Case cases[] = {{false, 0, true, 1}, {false, 2, true, 0}, {false, 0, false, 2},
                        {true, 0, true, 1},  {true, 3, true, 0},  {true, 0, false, 3}, {true, 2, false, 1}};
  for (const Case& c : cases) {
    if (c.byFile && !g_byFile) ByFile();
    int& index = c.byFile ? wall->m_fileIndex : wall->m_channelIndex;
    index = c.from;
    wall->StopAll();
    c.next ? wall->PlayNext() : wall->PlayPrevious();
    EXPECT_EQ(index, c.to) << c.byFile << " " << c.from << " " << c.next;
    ASSERT_TRUE(Playing(0));
    const std::string expected = c.byFile ? std::string(list->GetFileAt(c.to)) : std::string(Channel(c.to).front());
    EXPECT_EQ(PathOf(0), expected) << c.byFile << " " << c.from << " " << c.next;
    EXPECT_EQ(wall->GetPane(0)->m_listMode, c.byFile ? 0 : 1);
  }
  // With the first pane busy the next step goes to the second.
  wall->PlayNext();
  ASSERT_TRUE(Playing(1));
}

// An item dragged from the list plays on the free pane it is dropped on: a file by file, the
// device's files by channel; a pane that plays refuses the drop.
TEST_F(QivListToWall, DragFromTheListOntoAPane) {
  HTREEITEM device = list->FindTreeItem(list->GetDeviceOrder()[0], nullptr);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(DragOntoPane(device, 2), 2);
  ASSERT_TRUE(Playing(2));
  EXPECT_TRUE(wall->GetPane(2)->m_listMode);
  EXPECT_EQ(PathOf(2), std::string(Channel(0).front()));
  EXPECT_EQ(list->m_dragState, 0);
  EXPECT_TRUE(list->m_dragText.IsEmpty());
  EXPECT_FALSE(wall->GetPane(0)->IsBusy());

  // Dropped on the pane that plays: refused, the pane keeps its file.
  HTREEITEM other = list->FindTreeItem(list->GetDeviceOrder()[1], nullptr);
  EXPECT_EQ(DragOntoPane(other, 2), -1);
  EXPECT_EQ(PathOf(2), std::string(Channel(0).front()));
  EXPECT_EQ(list->m_dragState, 0);

  ByFile();
  HTREEITEM file = list->FindTreeItem("B", nullptr);
  ASSERT_NE(file, nullptr);
  file = list->m_tree.GetChildItem(list->m_tree.GetChildItem(file));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(DragOntoPane(file, 3), 2);
  ASSERT_TRUE(Playing(3));
  EXPECT_FALSE(wall->GetPane(3)->m_listMode);
  EXPECT_EQ(PathOf(3), ".\\Record\\B\\M20260101_100000.asf");
}

// Devices record under the same names: Play on a selected file plays that device's file, not the
// first of that name in the list.
TEST_F(QivListToWall, PlayBySelectedFilePlaysThatDevicesFile) {
  ByFile();
  HTREEITEM device = list->FindTreeItem("C", nullptr);
  ASSERT_NE(device, nullptr);
  list->m_tree.SelectItem(list->m_tree.GetChildItem(list->m_tree.GetChildItem(device)));
  wall->m_selected = 1;
  EXPECT_EQ(wall->PlayOrPause(), 2);
  ASSERT_TRUE(Playing(1));
  EXPECT_EQ(PathOf(1), ".\\Record\\C\\M20260101_100000.asf");
  EXPECT_EQ(std::string(list->GetFileAt(wall->m_fileIndex)), PathOf(1));
}

}  // namespace
