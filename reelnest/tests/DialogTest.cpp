#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>

#include "ReelnestIds.h"
#include "WinsockSession.h"
#include "Replaycall.h"
#include "ReplaycallSupport.h"
#include "dialog/ReelnestDlg.h"
#include "nvr/FakeNvr.h"
#include "scout_responder/ScoutResponder.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

using fakes::FakeNvr;
using testing_support::PumpPending;
using testing_support::WaitFor;

namespace {

constexpr DWORD kWaitMs = 20000;

// The fakes open sockets before the dialog starts anything.
wv::WinsockSession winsock;

std::string BuildFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}


// Lines of the journal that start with the call's name, without their results.
std::vector<std::string> CallsOf(const std::string& journal, const std::string& name) {
  std::vector<std::string> calls;
  size_t at = 0;
  while ((at = journal.find(name + "(", at)) != std::string::npos) {
    const size_t end = journal.find('\n', at);
    std::string line = journal.substr(at, end - at);
    calls.push_back(line.substr(0, line.rfind(')') + 1));
    at = end;
  }
  return calls;
}

class ReelnestDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(nvr.Ok());
    ASSERT_TRUE(responder.Ok());
    ASSERT_TRUE(CopyFileA((BuildFolder() + "LangReel.ini").c_str(), program.File("LangReel.ini").c_str(), FALSE));
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder.Destination().c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxes.c_str());
    lang.SetProgramFolder(program.Path().c_str());
    Replaycall_TestClearJournal();
    std::vector<RecordFileEntry> records;
    for (int i = 0; i < 70; ++i) records.push_back(FakeNvr::MakeRecord("M:/MediaRecord/d/N" + std::to_string(i) + ".264", 1, 8));
    nvr.SetRecords(records);
    nvr.SetDevices({"127.0.0.1:9000-C1", "127.0.0.1:9000-C2"});
    dialog = std::make_unique<CReelnestDlg>(lang);
    ASSERT_TRUE(dialog->Create(IDD_REELNEST));
    dialog->ShowWindow(SW_SHOW);
    PumpPending();
  }

  void TearDown() override {
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
    dialog.reset();
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", nullptr);
    PumpPending();
  }

  HWND Item(int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
  void Click(int id) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    PumpPending();
  }
  std::string Boxes() { return testing_support::ReadFileBytes(boxes); }

  void LogIn() {
    ASSERT_TRUE(dialog->Login("127.0.0.1", nvr.Port(), "admin", "907135"));
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(Item(IDC_DEVICE_BOX), CB_GETCOUNT, 0, 0) == 2; }, kWaitMs));
  }

  void QueryDay() {
    SYSTEMTIME day{};
    day.wYear = 2013;
    day.wMonth = 7;
    day.wDay = 31;
    SendMessageW(Item(IDC_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
    Click(IDC_QUERY);
    ASSERT_TRUE(WaitFor([&] { return dialog->Records().size() == 70; }, kWaitMs));
    PumpPending();
  }

  void SelectRecordRow(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Item(IDC_RECORD_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }

  std::string RowText(int id, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(Item(id), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
  }

  testing_support::TempDir program;
  testing_support::TempDir work;
  std::string boxes = work.File("boxes.txt");
  FakeNvr nvr;
  fakes::ScoutResponder responder{"127.0.0.1", 0};
  CReelLang lang;
  std::unique_ptr<CReelnestDlg> dialog;
};

}  // namespace

TEST_F(ReelnestDialog, QueryWithoutLoginSaysSoAndALoginShowsStatusAndDevices) {
  Click(IDC_QUERY);
  EXPECT_NE(Boxes().find("connect failed!"), std::string::npos);

  EXPECT_FALSE(dialog->Login("127.0.0.1", nvr.Port(), "admin", "wrong"));
  EXPECT_EQ(testing_support::GetText(Item(IDC_LOGIN_STATUS)), "");
  LogIn();
  EXPECT_EQ(testing_support::GetText(Item(IDC_LOGIN_STATUS)), "Logged in:127.0.0.1");
  EXPECT_EQ(testing_support::GetText(Item(IDC_DEVICE_BOX)), "127.0.0.1:9000-C1");
  EXPECT_TRUE(dialog->IsLoggedIn());
}

TEST_F(ReelnestDialog, QuerySendsTheDayAndBatchesNumberFromOneOnTopAndPlayFindsItsRow) {
  LogIn();
  QueryDay();
  FakeNvr::Request query{};
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command == PB_CMD_RECORD_QUERY) query = request;
  }
  ASSERT_EQ(query.payload.size(), 60u);
  auto at = [&](size_t offset) {
    int32_t value;
    std::memcpy(&value, query.payload.data() + offset, 4);
    return value;
  };
  EXPECT_EQ(at(0), 1);
  EXPECT_STREQ(query.payload.data() + 4, "127.0.0.1:9000-C1");
  EXPECT_EQ(at(36), 0);
  EXPECT_EQ(at(40), 2013);
  EXPECT_EQ(at(44), 7);
  EXPECT_EQ(at(48), 31);
  EXPECT_EQ(at(52), 0);
  EXPECT_EQ(at(56), 86399);

  // 70 records come as 64 and 6: the second batch stands on top, numbered from 1 again.
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 0, 0), "1");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 0, 1), "N64.264");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 5, 1), "N69.264");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 6, 0), "1");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 6, 1), "N0.264");

  SelectRecordRow(1);
  Click(IDC_PLAY);
  ASSERT_TRUE(nvr.WaitForRequest([](const FakeNvr::Request& r) { return r.header.command == PB_CMD_PLAY; }, kWaitMs));
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command == PB_CMD_PLAY) EXPECT_EQ(request.payload, "M:/MediaRecord/d/N65.264");
  }
}

TEST_F(ReelnestDialog, PlayWithoutSelectedRowSaysNoFilesAndAPlaybackEndsWithAnIdleWindow) {
  LogIn();
  Click(IDC_PLAY);
  EXPECT_NE(Boxes().find("No video files!"), std::string::npos);
  QueryDay();
  SelectRecordRow(0);
  Click(IDC_PLAY);
  ASSERT_NE(dialog->PlayHandle(0), 0u);
  EXPECT_EQ(dialog->Window(0).m_nState, 2);
  EXPECT_EQ(testing_support::GetText(Item(IDC_WINDOW_LABEL)), "M:/MediaRecord/d/N64.264");
  ASSERT_TRUE(WaitFor([&] { return dialog->PlayHandle(0) == 0; }, kWaitMs));
  EXPECT_EQ(dialog->Window(0).m_nState, 0);
  EXPECT_NE(Journal().find("Replaycall_Close("), std::string::npos);
}

TEST_F(ReelnestDialog, SpeedButtonsSendTheirRateCodesOnlyWhenTheyChange) {
  nvr.SetFramePauseMs(100);
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  Click(IDC_PLAY);
  ASSERT_NE(dialog->PlayHandle(0), 0u);
  const std::string handle = std::to_string(dialog->PlayHandle(0));
  Replaycall_TestClearJournal();
  for (int i = 0; i < 3; ++i) Click(IDC_FASTER);
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_FASTER)));
  for (int i = 0; i < 4; ++i) Click(IDC_SLOWER);
  Click(IDC_FASTER);
  const std::vector<std::string> expected = {"3", "7", "15", "7", "3", "0", "-1"};
  std::vector<std::string> wanted;
  for (const std::string& code : expected) wanted.push_back("Replaycall_SetRate(" + handle + "," + code + ")");
  EXPECT_EQ(CallsOf(Journal(), "Replaycall_SetRate"), wanted);
  for (int i = 0; i < 3; ++i) Click(IDC_SLOWER);
  EXPECT_EQ(dialog->SpeedLevelNow(), -3);
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_SLOWER)));

  // Releasing the slider's thumb at 100 asks for 99 %.
  dialog->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 100), reinterpret_cast<LPARAM>(Item(IDC_POSITION)));
  ASSERT_TRUE(nvr.WaitForRequest([](const FakeNvr::Request& r) { return r.header.command == PB_CMD_SEEK; }, kWaitMs));
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command == PB_CMD_SEEK) EXPECT_EQ(request.header.argument, 99u);
  }
}

TEST_F(ReelnestDialog, SnapshotGoesToTheSnapFolderAndNamesItsFile) {
  nvr.SetFramePauseMs(100);
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  Click(IDC_PLAY);
  uint32_t handle = dialog->PlayHandle(0);
  ASSERT_TRUE(WaitFor([&] {
    int video = 0;
    Replaycall_TestFrameCounts(handle, &video, nullptr, nullptr);
    return video > 0;
  }, kWaitMs));
  Click(IDC_SNAPSHOT);
  const std::string shown = Boxes();
  const std::string folder = program.Path() + "Snap\\PIC_";
  const size_t at = shown.find(folder);
  ASSERT_NE(at, std::string::npos) << shown;
  const std::string path = shown.substr(at, shown.find('\n', at) - at);
  EXPECT_EQ(path.size(), folder.size() + 17 + 4);  // yy_mm_dd_HH_MM_SS.bmp
  EXPECT_EQ(testing_support::ReadFileBytes(path).substr(0, 2), "BM");
}

TEST_F(ReelnestDialog, DownloadWritesTheStreamAndAFileThatCannotBeMadeLeavesNothing) {
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  const std::string target = work.File("saved.h264");
  const std::string nowhere = work.File("missing\\saved.h264");
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", (target + "|" + nowhere).c_str());
  Click(IDC_DOWNLOAD);
  ASSERT_TRUE(WaitFor([&] { return dialog->DownloadHandle(0) == 0; }, kWaitMs));
  EXPECT_EQ(testing_support::ReadFileBytes(target), nvr.StreamBytes());

  Click(IDC_DOWNLOAD);
  EXPECT_NE(Boxes().find("Cannot create the file!"), std::string::npos);
  EXPECT_EQ(GetFileAttributesA(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(dialog->DownloadHandle(0), 0u);
}

TEST_F(ReelnestDialog, TextsComeFromTheLanguageFile) {
  EXPECT_EQ(testing_support::GetText(dialog->GetSafeHwnd()), "NVR PlaybackV1.0");
  EXPECT_EQ(testing_support::GetText(Item(IDC_SET_NETWORK)), "Set network");
  EXPECT_EQ(testing_support::GetText(Item(IDC_QUERY)), "Query");
}

TEST_F(ReelnestDialog, AllWindowsTakenGivesNoneAndWindowZeroBecomesCurrent) {
  for (int i = 0; i < CReelnestDlg::kWindows; ++i) {
    CColorStatic* window = dialog->NextFreeWindow();
    ASSERT_EQ(window, &dialog->Window(i));
    EXPECT_EQ(dialog->CurrentWindow(), i);
  }
  EXPECT_EQ(dialog->NextFreeWindow(), nullptr);
  EXPECT_EQ(dialog->CurrentWindow(), 0);
}

TEST_F(ReelnestDialog, DoubleClickOnAWindowFillsTheScreenAndAnotherGivesItsPlaceBack) {
  CRect before;
  dialog->Window(2).GetWindowRect(&before);
  CRect inDialog = before;
  dialog->ScreenToClient(&inDialog);
  dialog->ToggleFullScreen(inDialog.CenterPoint());
  PumpPending();
  ASSERT_TRUE(dialog->IsFullScreen());
  EXPECT_EQ(dialog->CurrentWindow(), 2);
  CRect full;
  dialog->Window(2).GetWindowRect(&full);
  EXPECT_EQ(full.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(full.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(dialog->Window(0).IsWindowVisible());
  EXPECT_FALSE(IsWindowVisible(Item(IDC_RECORD_LIST)));

  dialog->ToggleFullScreen(CPoint(10, 10));
  PumpPending();
  EXPECT_FALSE(dialog->IsFullScreen());
  CRect after;
  dialog->Window(2).GetWindowRect(&after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(dialog->Window(0).IsWindowVisible());
  EXPECT_TRUE(IsWindowVisible(Item(IDC_RECORD_LIST)));

  // Outside the windows nothing changes, but the windows tested show their numbers.
  dialog->ToggleFullScreen(CPoint(2, 2));
  EXPECT_FALSE(dialog->IsFullScreen());
  EXPECT_EQ(testing_support::GetText(dialog->Window(3).GetSafeHwnd()), "3");
}

TEST_F(ReelnestDialog, SearchRowsHoldTheAnswersAndSetNetworkSendsWhatTheBoxAllows) {
  responder.SetAccount("admin", "907135");
  responder.AddDevice(fakes::ScoutResponder::MakeRecord("NVR0001", "192.168.1.20", "80", false));
  responder.AddDevice(fakes::ScoutResponder::MakeRecord("NVR0002", "192.168.1.21", "8080", true));
  Click(IDC_SEARCH);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(Item(IDC_NVR_LIST), LVM_GETITEMCOUNT, 0, 0) == 2; }, kWaitMs));
  const char* first[] = {"1", "192.168.1.20", "80", "255.255.255.0", nullptr, nullptr, "NVR0001", "0"};
  for (int column = 0; column < 8; ++column) {
    if (first[column]) EXPECT_EQ(RowText(IDC_NVR_LIST, 0, column), first[column]) << column;
  }
  EXPECT_EQ(RowText(IDC_NVR_LIST, 1, 7), "1");

  // The DHCP row: only the flags travel.
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
  NMHDR click{Item(IDC_NVR_LIST), IDC_NVR_LIST, static_cast<UINT>(NM_CLICK)};
  dialog->SendMessage(WM_NOTIFY, IDC_NVR_LIST, reinterpret_cast<LPARAM>(&click));
  EXPECT_TRUE(IsDlgButtonChecked(dialog->GetSafeHwnd(), IDC_DHCP));
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_NET_ADDRESS)));
  Click(IDC_SET_NETWORK);
  ASSERT_TRUE(WaitFor([&] { return !responder.NetworkRequests().empty(); }, kWaitMs));
  auto requests = responder.NetworkRequests();
  EXPECT_EQ(requests[0].deviceId, "NVR0002");
  EXPECT_EQ(requests[0].mode, SCOUT_SET_ADDRESS);
  EXPECT_EQ(requests[0].config.dhcp, 1);
  EXPECT_STREQ(requests[0].config.address, "");
  EXPECT_TRUE(requests[0].authentic);

  // A changed port goes first, with the row's own search record.
  SetWindowTextW(Item(IDC_NET_PORT), L"9000");
  Click(IDC_SET_NETWORK);
  ASSERT_TRUE(WaitFor([&] { return responder.NetworkRequests().size() == 3; }, kWaitMs));
  requests = responder.NetworkRequests();
  EXPECT_EQ(requests[1].mode, SCOUT_SET_PORT);
  EXPECT_EQ(requests[1].port, "9000");
  EXPECT_EQ(requests[1].deviceId, "NVR0002");
  EXPECT_EQ(requests[2].mode, SCOUT_SET_ADDRESS);

  // A row without DHCP: the row's addresses fill the fields and travel.
  item.state = 0;
  SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
  item.state = LVIS_SELECTED;
  SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  dialog->SendMessage(WM_NOTIFY, IDC_NVR_LIST, reinterpret_cast<LPARAM>(&click));
  EXPECT_FALSE(IsDlgButtonChecked(dialog->GetSafeHwnd(), IDC_DHCP));
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_NET_ADDRESS)));
  EXPECT_EQ(testing_support::GetText(Item(IDC_NET_PORT)), "80");
  Click(IDC_SET_NETWORK);
  ASSERT_TRUE(WaitFor([&] { return responder.NetworkRequests().size() == 4; }, kWaitMs));
  const auto last = responder.NetworkRequests()[3];
  EXPECT_EQ(last.deviceId, "NVR0001");
  EXPECT_EQ(last.config.dhcp, 0);
  EXPECT_STREQ(last.config.address, "192.168.1.20");
  EXPECT_STREQ(last.config.mask, "255.255.255.0");
  EXPECT_STREQ(last.config.dns, last.config.dns2);
}

TEST_F(ReelnestDialog, PlayerStartsFromTheProgramFolderWithoutArguments) {
  ASSERT_TRUE(CopyFileA((BuildFolder() + "vxplayer_stub.exe").c_str(), program.File("VXPlayer.exe").c_str(), FALSE));
  Click(IDC_PLAYER);
  const std::string marker = program.File("VXPlayer.started");
  ASSERT_TRUE(WaitFor([&] { return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, kWaitMs));
  const std::string line = testing_support::ReadFileBytes(marker);
  // The command line is the program alone (UTF-16): no argument follows its name.
  std::wstring wide(reinterpret_cast<const wchar_t*>(line.data()), line.size() / 2);
  EXPECT_EQ(wide.find(L".exe "), std::wstring::npos);
  EXPECT_NE(wide.find(L"VXPlayer.exe"), std::wstring::npos);
}

TEST_F(ReelnestDialog, PasswordFieldIsMaskedAndStartsFromTheSetting) {
  EXPECT_TRUE(GetWindowLongW(Item(IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(testing_support::GetText(Item(IDC_PASSWORD)), "907135");
  EXPECT_EQ(testing_support::GetText(Item(IDC_USER)), "admin");
  dialog->DestroyWindow();
  testing_support::WriteFileBytes(program.File("Reelnest.ini"), "[Login]\r\nPassword=246810\r\n");
  dialog = std::make_unique<CReelnestDlg>(lang);
  ASSERT_TRUE(dialog->Create(IDD_REELNEST));
  EXPECT_EQ(testing_support::GetText(Item(IDC_PASSWORD)), "246810");
}

TEST_F(ReelnestDialog, AStateOfAPlaybackTheWindowNoLongerShowsIsIgnored) {
  nvr.SetFramePauseMs(100);
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  Click(IDC_PLAY);
  const uint32_t handle = dialog->PlayHandle(0);
  ASSERT_NE(handle, 0u);
  dialog->SendMessage(UM_PLAY_STATE, 0, static_cast<LPARAM>(handle + 1));
  dialog->SendMessage(UM_PLAY_STATE, 7, static_cast<LPARAM>(handle));
  EXPECT_EQ(dialog->PlayHandle(0), handle);
  EXPECT_EQ(dialog->Window(0).m_nState, 2);
  dialog->SendMessage(UM_PLAY_STATE, 0, static_cast<LPARAM>(handle));
  EXPECT_EQ(dialog->PlayHandle(0), 0u);
  EXPECT_EQ(dialog->Window(0).m_nState, 0);
}

TEST(ReelLangTest, KeysAreTheFirstSevenCharactersAndTextsKeep29) {
  testing_support::TempDir folder;
  const std::wstring texts = L"\xFEFF[lang]\r\n#0012=Set\r\n#00123456=Longer key\r\n#0000=" + std::wstring(40, L'\x6587') + L"\r\n";
  testing_support::WriteFileBytes(folder.File("LangReel.ini"),
                                  std::string(reinterpret_cast<const char*>(texts.data()), texts.size() * 2));
  CReelLang lang;
  lang.SetProgramFolder(folder.Path().c_str());
  EXPECT_EQ(std::string(lang.GetText("#0000")).size(), 29u * 3);  // 29 characters of 3 bytes
  EXPECT_EQ(std::string(lang.GetText("#0012")), "Set");

  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "old", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CWnd first, second, plain;
  ASSERT_TRUE(first.Create("STATIC", "#0012", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
  ASSERT_TRUE(second.Create("STATIC", "#00123456", WS_CHILD, CRect(0, 0, 10, 10), &parent, 2));
  ASSERT_TRUE(plain.Create("STATIC", "no key", WS_CHILD, CRect(0, 0, 10, 10), &parent, 3));
  lang.TranslateWindow(&parent, TRUE);
  EXPECT_EQ(testing_support::GetText(first.GetSafeHwnd()), "Set");
  EXPECT_EQ(testing_support::GetText(second.GetSafeHwnd()), "#00123456");  // looked up as "#001234"
  EXPECT_EQ(testing_support::GetText(plain.GetSafeHwnd()), "no key");
  EXPECT_EQ(testing_support::GetText(parent.GetSafeHwnd()).size(), 29u * 3 + 4);

  // Without "#0000" the caption stays as it was.
  testing_support::WriteFileBytes(folder.File("LangReel.ini"), std::string("\xFF\xFE", 2));
  lang.TranslateWindow(&parent, TRUE);
  EXPECT_EQ(testing_support::GetText(parent.GetSafeHwnd()).size(), 29u * 3 + 4);
  parent.DestroyWindow();
}
