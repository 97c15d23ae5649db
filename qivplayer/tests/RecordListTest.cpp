// The record list in the real player, on trees of empty record files: what a refresh lists by
// channel and by file, the record folder's "Record" part and its saved setting, the search by
// time and device, one scan at a time, and what a double click plays.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "app/PlayerGlobals.h"
#include "app/PlayerLang.h"
#include "res/Resource.h"
#include "support/TempDir.h"
#include "support/VxJournal.h"
#include "support/WindowDriver.h"
#include "views/PlayListView.h"
#include "views/QivPlayerView.h"

namespace {

using namespace qiv_test;
using namespace testing_support;

// Creates a parent folder at each backslash, then the empty file: "Record\A1\x.asf" makes "Record"
// and "Record\A1". The root has to end in a backslash, because the names are joined to it as they
// are. A folder that exists already makes CreateDirectoryA fail, which is ignored.
void MakeTree(const std::string& root, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    for (size_t slash = file.find('\\'); slash != std::string::npos; slash = file.find('\\', slash + 1)) {
      CreateDirectoryA((root + file.substr(0, slash)).c_str(), nullptr);
    }
    WriteFileBytes(root + file, "");
  }
}

// Comparing as sets keeps the tests independent of the order in which the scan meets the files.
std::set<std::string> AsSet(const std::vector<CString>& list) {
  std::set<std::string> set;
  for (const CString& item : list) set.insert(static_cast<const char*>(item));
  return set;
}

// Starts the player on a small record tree and waits for the scan made at start-up, so that a test
// begins with a filled list and an empty SDK journal.
class QivRecordList : public QivPlayer {
 protected:
  void SetUp() override {
    // Of these seven files a refresh lists four. "M20130731.asf" has no "_", the ".txt" has the
    // wrong extension, and the "top_" file lies outside a device folder.
    MakeTree(currentFolder.Path(), {"Record\\A1\\M20130731_102030.asf", "Record\\A1\\A20130731_110000.avi",
                                    "Record\\A1\\M20130731.asf", "Record\\A1\\M20130731_102030.txt",
                                    "Record\\CAM\\M20130731_101500.rmvb", "Record\\B2\\M20130731_102031.asf",
                                    "Record\\top_20130731_102030.asf"});
    // This global outlives a single test, so the mode is set back to by channel before the player
    // starts and scans.
    g_byFile = 0;
    QivPlayer::SetUp();
    if (HasFatalFailure()) return;
    list = frame->GetPlayList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitScanned());
    vx_test::ClearJournal();
  }
  void TearDown() override {
    // Environment variables belong to the process. Passing null removes them, so that later tests
    // do not inherit this one's dialog answer or log file.
    SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    QivPlayer::TearDown();
  }
  bool WaitScanned() { return WaitFor([&] { return !list->IsScanning(); }); }
  std::string Record(const char* file) const { return std::string(".\\Record\\") + file; }
  std::vector<std::string> Roots() const {
    std::vector<std::string> roots;
    for (HTREEITEM item = list->m_tree.GetRootItem(); item; item = list->m_tree.GetNextSiblingItem(item)) {
      roots.push_back(static_cast<const char*>(list->m_tree.GetItemText(item)));
    }
    return roots;
  }
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (int i = 0; i < list->GetFileCount(); ++i) files.insert(static_cast<const char*>(list->GetFileAt(i)));
    return files;
  }
  // Sends the notification a real click would cause. SendMessage returns after the handler has
  // run, so its direct effects can be checked at once, but a scan it starts still has to be waited
  // for.
  void Click(int id) { list->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(list->m_hWnd, id))); }
  // The notification carries no item. What is played follows from the tree's selection, which a
  // test has to set first.
  void DoubleClick() {
    NMHDR header = {list->m_tree.m_hWnd, IDC_LIST_TREE, static_cast<UINT>(NM_DBLCLK)};
    list->SendMessage(WM_NOTIFY, IDC_LIST_TREE, reinterpret_cast<LPARAM>(&header));
  }
  // SYSTEMTIME puts the day of the week before the day, so the 0 is the unused weekday and 31 the
  // day of July 2013, the date in the record names.
  static SYSTEMTIME Time(WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time = {2013, 7, 0, 31, hour, minute, second, 0};
    return time;
  }

  CPlayListView* list = nullptr;
};

TEST_F(QivRecordList, ByChannelListsDevicesWithTheirFiles) {
  std::vector<std::string> roots = Roots();
  EXPECT_EQ(std::set<std::string>(roots.begin(), roots.end()), (std::set<std::string>{"A1", "B2", "CAM"}));
  EXPECT_EQ(list->GetChannelCount(), 3);
  EXPECT_EQ(list->GetFileCount(), 0);
  std::vector<CString> files;
  ASSERT_TRUE(list->LookupDeviceFiles("A1", &files));
  EXPECT_EQ(AsSet(files), (std::set<std::string>{Record("A1\\M20130731_102030.asf"), Record("A1\\A20130731_110000.avi")}));
  // The channel order is that of first appearance.
  for (int i = 0; i < 3; ++i) {
    // The device order has to match the tree's root items one for one, since an index into it
    // picks the channel to play.
    ASSERT_TRUE(list->GetDeviceFilesAt(i, &files));
    EXPECT_EQ(std::string(list->GetDeviceOrder()[i]), roots[i]);
  }
  // Index 3 is just past the three devices and is refused. The file list is empty in this mode, so
  // asking for its first entry gives an empty text.
  EXPECT_FALSE(list->GetDeviceFilesAt(3, &files));
  EXPECT_EQ(std::string(list->GetFileAt(0)), "");

  // A double click plays the device's files as a list on the first free pane.
  list->m_tree.SelectItem(list->FindTreeItem("B2", nullptr));
  DoubleClick();
  ASSERT_TRUE(vx_test::WaitForJournalLine("VX_SDK_Playback("));
  const std::vector<std::string> opened = vx_test::JournalLines("VX_SDK_Playback");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(Journalled(Record("B2\\M20130731_102031.asf"))), std::string::npos) << opened[0];
  // The wall's channel index moves to the device that was double-clicked.
  EXPECT_EQ(std::string(list->GetDeviceOrder()[frame->GetWall()->m_channelIndex]), "B2");
}

TEST_F(QivRecordList, ByFileListsDeviceDateAndFile) {
  Click(IDC_LIST_BY_FILE);
  EXPECT_EQ(g_byFile, 1);
  ASSERT_TRUE(WaitScanned());
  EXPECT_EQ(Files(), (std::set<std::string>{Record("A1\\M20130731_102030.asf"), Record("A1\\A20130731_110000.avi"),
                                             Record("CAM\\M20130731_101500.rmvb"), Record("B2\\M20130731_102031.asf")}));
  EXPECT_EQ(list->GetChannelCount(), 0);
  HTREEITEM a1 = list->FindTreeItem("A1", nullptr);
  ASSERT_NE(a1, nullptr);
  std::set<std::string> groups;
  // Reading the first child is enough, as both date groups of A1 hold a single file. A group is
  // named by the part of the file name before the "_".
  for (HTREEITEM group = list->m_tree.GetChildItem(a1); group; group = list->m_tree.GetNextSiblingItem(group)) {
    HTREEITEM file = list->m_tree.GetChildItem(group);
    ASSERT_NE(file, nullptr);
    groups.insert(std::string(list->m_tree.GetItemText(group)) + "/" + std::string(list->m_tree.GetItemText(file)));
  }
  EXPECT_EQ(groups, (std::set<std::string>{"M20130731/M20130731_102030.asf", "A20130731/A20130731_110000.avi"}));

  // A date group plays nothing; a device plays the first file of its first date group.
  list->m_tree.SelectItem(list->m_tree.GetChildItem(a1));
  DoubleClick();
  EXPECT_TRUE(vx_test::JournalLines("VX_SDK_Playback").empty());
  list->m_tree.SelectItem(a1);
  DoubleClick();
  const HTREEITEM firstFile = list->m_tree.GetChildItem(list->m_tree.GetChildItem(a1));
  const std::string played = Record("A1\\") + static_cast<const char*>(list->m_tree.GetItemText(firstFile));
  // Which of A1's two files comes first depends on the scan. The SDK journal is checked only when
  // it is the ".asf".
  if (played.substr(played.size() - 4) == ".asf") {
    ASSERT_TRUE(vx_test::WaitForJournalLine("VX_SDK_Playback("));
    const std::vector<std::string> opened = vx_test::JournalLines("VX_SDK_Playback");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(Journalled(played)), std::string::npos) << opened[0];
  }
  // Playing from the device item moves the selection down to the file that was chosen.
  EXPECT_EQ(list->m_tree.GetSelectedItem(), firstFile);
}

TEST_F(QivRecordList, ChosenFolderGetsItsRecordPartAndIsSaved) {
  TempDir data;
  // The trailing backslash is cut off, so the chosen folder arrives bare and the list has to add
  // "\Record\" itself.
  const std::string folder = data.Path().substr(0, data.Path().size() - 1);
  MakeTree(data.Path(), {"Record\\D9\\M20200101_000000.asf"});
  // The folder dialog's answer is given in advance through this variable, so that nobody has to
  // pick a folder.
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", folder.c_str());
  const int dots = list->m_folders.FindStringExact(-1, "...");
  ASSERT_GE(dots, 0);
  list->m_folders.SetCurSel(dots);
  list->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_FOLDER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_folders.m_hWnd));
  ASSERT_TRUE(WaitScanned());
  EXPECT_EQ(std::string(list->m_recordFolder), folder + "\\Record\\");
  EXPECT_EQ(std::string(g_playerLang.ReadValue("PlayPath", "Path")), folder + "\\Record\\");
  std::vector<CString> files;
  ASSERT_TRUE(list->LookupDeviceFiles("D9", &files));
  EXPECT_EQ(AsSet(files), (std::set<std::string>{folder + "\\Record\\D9\\M20200101_000000.asf"}));
  EXPECT_EQ(list->m_folders.GetCount(), 2);

  // Choosing the folder in force again does not scan again.
  const int scans = list->m_scansStarted;
  // Entry 0 is the folder just chosen, so the scan counter must stay where it was.
  list->m_folders.SetCurSel(0);
  list->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_FOLDER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_folders.m_hWnd));
  EXPECT_EQ(list->m_scansStarted, scans);
}

// The two clicks follow each other without a wait, and the second must not start a scan of its
// own. The counter therefore rises by one, and the list still ends up complete.
TEST_F(QivRecordList, RefreshTwiceStartsOneScan) {
  const int scans = list->m_scansStarted;
  Click(IDC_LIST_REFRESH);
  Click(IDC_LIST_REFRESH);
  EXPECT_EQ(list->m_scansStarted, scans + 1);
  ASSERT_TRUE(WaitScanned());
  EXPECT_EQ(list->GetChannelCount(), 3);
}

TEST_F(QivRecordList, SearchByTimeRangeAndDevice) {
  Click(IDC_LIST_BY_FILE);
  ASSERT_TRUE(WaitScanned());
  SYSTEMTIME from = Time(10, 0, 0);
  // The range ends exactly on the time of A1's 10:20:30 recording, which must be included. B2's
  // file, one second later, and the 11:00:00 one fall outside.
  SYSTEMTIME to = Time(10, 20, 30);
  list->m_from.SetTime(&from);
  list->m_to.SetTime(&to);
  struct Case {
    const char* device;
    std::set<std::string> listed;
  };
  // An empty device text lets even the ".txt" through. "A" is looked for anywhere in the device
  // name and so finds A1 and CAM, while "a" finds nothing because case counts.
  const Case cases[] = {
      {"", {Record("A1\\M20130731_102030.asf"), Record("A1\\M20130731_102030.txt"), Record("CAM\\M20130731_101500.rmvb")}},
      {"A", {Record("A1\\M20130731_102030.asf"), Record("CAM\\M20130731_101500.rmvb")}},
      {"a", {}},
  };
  for (const Case& c : cases) {
    SetText(::GetDlgItem(list->m_hWnd, IDC_LIST_DEVICE), c.device);
    // Unlike a refresh, a search has filled the list by the time the click returns, so there is no
    // wait here.
    Click(IDC_LIST_SEARCH);
    EXPECT_EQ(Files(), c.listed) << "device text '" << c.device << "'";
  }

  // Start after end: the message, and the lists stay.
  SetText(::GetDlgItem(list->m_hWnd, IDC_LIST_DEVICE), "");
  Click(IDC_LIST_SEARCH);
  // The last case left the list empty. The search above fills it again, as otherwise an unchanged
  // list would prove nothing.
  const std::set<std::string> before = Files();
  TempDir logs;
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", logs.File("boxes.txt").c_str());
  list->m_from.SetTime(&to);
  list->m_to.SetTime(&from);
  Click(IDC_LIST_SEARCH);
  EXPECT_NE(ReadFileBytes(logs.File("boxes.txt")).find("开始日期时间不能大于结束日期时间！！！"), std::string::npos);
  EXPECT_EQ(Files(), before);
}

}  // namespace
