/*
 * Drives the real dialog by window messages and compares what its controls show with what the fake
 * NVR and the search responder received and what the playback journal lists. The playback and
 * download tests log in, query the day and then pick a row, in that order, because the rows come
 * from the query and the query needs a login. Results that arrive from other threads or over a
 * socket are awaited before they are checked. The language class also has a test of its own, which
 * needs neither the dialog nor the fakes.
 */
#include "DialogFixture.h"
#include "QueryBytes.h"

using namespace reel_test;
using fakes::FakeNvr;
using testing_support::PumpPending;
using testing_support::WaitFor;

TEST_F(ReelnestDialog, QueryWithoutLoginSaysSoAndALoginShowsStatusAndDevices) {
  Click(IDC_QUERY);
  EXPECT_NE(Boxes().find("connect failed!"), std::string::npos);

  // Login returns true once the attempt has started, so the wrong password shows only after
  // IsLoggingIn has turned false.
  ASSERT_TRUE(dialog->Login("127.0.0.1", nvr.Port(), "admin", "wrong"));
  ASSERT_TRUE(WaitFor([&] { return !dialog->IsLoggingIn(); }, kWaitMs));
  EXPECT_FALSE(dialog->IsLoggedIn());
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
    // Keeps the latest matching request. If none came, the payload stays empty and the size check
    // below stops the test.
    if (request.header.command == PB_CMD_RECORD_QUERY) query = request;
  }
  ASSERT_EQ(query.payload.size(), 60u);
  ExpectWholeDayQuery(query.payload.data());

  // 70 records come as 64 and 6: the second batch stands on top, numbered from 1 again.
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 0, 0), "1");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 0, 1), "N64.264");
  // The six records of the second batch fill rows 0 to 5, so row 6 is the first record of the
  // batch before it.
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 5, 1), "N69.264");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 6, 0), "1");
  EXPECT_EQ(RowText(IDC_RECORD_LIST, 6, 1), "N0.264");

  // Row 1 holds record 65, not record 1. The path the NVR receives therefore shows that the row
  // was matched to its own record and not taken as a position in the order of arrival.
  SelectRecordRow(1);
  Click(IDC_PLAY);
  ASSERT_TRUE(nvr.WaitForRequest([](const FakeNvr::Request& r) { return r.header.command == PB_CMD_PLAY; }, kWaitMs));
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command == PB_CMD_PLAY) EXPECT_EQ(request.payload, "M:/MediaRecord/d/N65.264");
  }
}

TEST_F(ReelnestDialog, PlayWithoutSelectedRowSaysNoFilesAndAPlaybackEndsWithAnIdleWindow) {
  LogIn();
  // The login is done but the list is still empty, so this message has to come from the check for
  // a selected row.
  Click(IDC_PLAY);
  EXPECT_NE(Boxes().find("No video files!"), std::string::npos);
  QueryDay();
  PlayRow(0);
  EXPECT_EQ(dialog->Window(0).m_state, 2);
  EXPECT_EQ(testing_support::GetText(Item(IDC_WINDOW_LABEL)), "M:/MediaRecord/d/N64.264");
  // Nothing stops this playback: the stream runs out by itself. The handle going back to 0 has to
  // come with the idle state and a close call in the journal.
  ASSERT_TRUE(WaitFor([&] { return dialog->PlayHandle(0) == 0; }, kWaitMs));
  EXPECT_EQ(dialog->Window(0).m_state, 0);
  EXPECT_NE(Journal().find("Replaycall_Close("), std::string::npos);
}

TEST_F(ReelnestDialog, SpeedButtonsSendTheirRateCodesOnlyWhenTheyChange) {
  // The pause between frames keeps the stream running while the buttons are pressed; once it
  // ended, the window's handle would be 0 and the rate calls would have no playback to go to.
  nvr.SetFramePauseMs(100);
  LogIn();
  QueryDay();
  PlayRow(0);
  const std::string handle = std::to_string(dialog->PlayHandle(0));
  // Clearing the journal after the playback has opened leaves just the calls the buttons cause.
  Replaycall_TestClearJournal();
  for (int i = 0; i < 3; ++i) Click(IDC_FASTER);
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_FASTER)));
  for (int i = 0; i < 4; ++i) Click(IDC_SLOWER);
  Click(IDC_FASTER);
  // Three presses up reach levels 1, 2 and 3 with codes 3, 7 and 15. Four presses down reach 2, 1,
  // 0 and -1 with codes 7, 3, 0 and 0, and the second 0 is not sent because the code did not
  // change. The last press up returns from -1 to level 0 with code -1.
  const std::vector<std::string> expected = {"3", "7", "15", "7", "3", "0", "-1"};
  std::vector<std::string> wanted;
  for (const std::string& code : expected) wanted.push_back("Replaycall_SetRate(" + handle + "," + code + ")");
  EXPECT_EQ(CallsOf(Journal(), "Replaycall_SetRate"), wanted);
  // The presses above ended at level 0, so three steps down reach the lowest level, where the
  // slower button has to be disabled.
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
  PlayRow(0);
  const uint32_t handle = dialog->PlayHandle(0);
  // Waits until a frame has been shown, so that there is a picture to save.
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(handle) > 0; }, kWaitMs));
  Click(IDC_SNAPSHOT);
  const std::string shown = Boxes();
  const std::string folder = program.Path() + "Snap\\PIC_";
  // The message box names the saved file. The path is cut out of its text, from the folder up to
  // the end of that line.
  const size_t at = shown.find(folder);
  ASSERT_NE(at, std::string::npos) << shown;
  const std::string path = shown.substr(at, shown.find('\n', at) - at);
  // The time in the name is not known beforehand, so its length is checked: 17 characters of date
  // and time and 4 of extension.
  EXPECT_EQ(path.size(), folder.size() + 17 + 4);  // yy_mm_dd_HH_MM_SS.bmp
  // A bitmap file starts with these two letters.
  EXPECT_EQ(testing_support::ReadFileBytes(path).substr(0, 2), "BM");
}

TEST_F(ReelnestDialog, DownloadWritesTheStreamAndAFileThatCannotBeMadeLeavesNothing) {
  LogIn();
  QueryDay();
  SelectRecordRow(0);
  const std::string target = work.File("saved.h264");
  DownloadTo(target);
  // DownloadOutcome waits for the end of the download, so the comparison below reads a finished
  // file.
  EXPECT_EQ(DownloadOutcome(), "Download complete: " + target);
  EXPECT_EQ(testing_support::ReadFileBytes(target), nvr.StreamBytes());
  // After a complete download the data stands under the chosen name, and no file with the added
  // suffix may be left beside it.
  EXPECT_EQ(GetFileAttributesA((target + ".partial").c_str()), INVALID_FILE_ATTRIBUTES);

  // The folder in this path does not exist, so the file cannot be created. The message has to be
  // there as soon as the click returns, with no download left running in the window.
  const std::string nowhere = work.File("missing\\saved.h264");
  DownloadTo(nowhere);
  EXPECT_NE(Boxes().find("Cannot create the file!"), std::string::npos);
  EXPECT_EQ(GetFileAttributesA(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(dialog->IsDownloading(0));
}

// The expected texts are those of the language file that OpenDialog copies into the program folder
// before it creates the dialog.
TEST_F(ReelnestDialog, TextsComeFromTheLanguageFile) {
  EXPECT_EQ(testing_support::GetText(dialog->GetSafeHwnd()), "NVR PlaybackV1.0");
  EXPECT_EQ(testing_support::GetText(Item(IDC_SET_NETWORK)), "Set network");
  EXPECT_EQ(testing_support::GetText(Item(IDC_QUERY)), "Query");
}

TEST_F(ReelnestDialog, AllWindowsTakenGivesNoneAndWindowZeroBecomesCurrent) {
  for (int i = 0; i < CReelnestDlg::kWindows; ++i) {
    // A call claims the window it returns even though nothing plays in it, so the loop uses the
    // windows up in order. The call after the loop finds none free and makes window 0 current.
    CColorStatic* window = dialog->NextFreeWindow();
    ASSERT_EQ(window, &dialog->Window(i));
    EXPECT_EQ(dialog->CurrentWindow(), i);
  }
  EXPECT_EQ(dialog->NextFreeWindow(), nullptr);
  EXPECT_EQ(dialog->CurrentWindow(), 0);
}

TEST_F(ReelnestDialog, SearchRowsHoldTheAnswersAndSetNetworkSendsWhatTheBoxAllows) {
  responder.SetAccount("admin", "907135");
  responder.AddDevice(fakes::ScoutResponder::MakeRecord("NVR0001", "192.168.1.20", "80", false));
  // The last argument turns DHCP on for this device; it comes back as "1" in column 7 of its row.
  responder.AddDevice(fakes::ScoutResponder::MakeRecord("NVR0002", "192.168.1.21", "8080", true));
  Click(IDC_SEARCH);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(Item(IDC_NVR_LIST), LVM_GETITEMCOUNT, 0, 0) == 2; }, kWaitMs));
  // A null entry marks a column whose text is not compared.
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
  // Selecting a row by message does not produce a click notification, so the test sends one
  // itself. The dialog fills its network fields when it handles that notification.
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
  // With DHCP ticked the address field is disabled, and the request carries an empty address
  // instead of the one listed in the row.
  EXPECT_STREQ(requests[0].config.address, "");
  EXPECT_TRUE(requests[0].authentic);

  // A changed port goes first, with the row's own search record.
  SetWindowTextW(Item(IDC_NET_PORT), L"9000");
  Click(IDC_SET_NETWORK);
  // One press sends two requests this time, the port and then the address settings, which makes
  // three with the one sent before.
  ASSERT_TRUE(WaitFor([&] { return responder.NetworkRequests().size() == 3; }, kWaitMs));
  // The list held so far is a copy made before these two requests arrived, so it has to be fetched
  // again.
  requests = responder.NetworkRequests();
  EXPECT_EQ(requests[1].mode, SCOUT_SET_PORT);
  EXPECT_EQ(requests[1].port, "9000");
  EXPECT_EQ(requests[1].deviceId, "NVR0002");
  EXPECT_EQ(requests[2].mode, SCOUT_SET_ADDRESS);

  // A row without DHCP: the row's addresses fill the fields and travel.
  item.state = 0;
  // Clears row 1 first, so that row 0 is the selected row when the click notification arrives.
  SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
  item.state = LVIS_SELECTED;
  SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  dialog->SendMessage(WM_NOTIFY, IDC_NVR_LIST, reinterpret_cast<LPARAM>(&click));
  EXPECT_FALSE(IsDlgButtonChecked(dialog->GetSafeHwnd(), IDC_DHCP));
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_NET_ADDRESS)));
  // The field still held 9000 from the step before, and the click has to replace it with the row's
  // own port. Because the port then counts as unchanged, the next press adds one request, not two.
  EXPECT_EQ(testing_support::GetText(Item(IDC_NET_PORT)), "80");
  Click(IDC_SET_NETWORK);
  ASSERT_TRUE(WaitFor([&] { return responder.NetworkRequests().size() == 4; }, kWaitMs));
  const auto last = responder.NetworkRequests()[3];
  EXPECT_EQ(last.deviceId, "NVR0001");
  EXPECT_EQ(last.config.dhcp, 0);
  EXPECT_STREQ(last.config.address, "192.168.1.20");
  EXPECT_STREQ(last.config.mask, "255.255.255.0");
  // The two DNS fields are compared with each other; no particular value is expected.
  EXPECT_STREQ(last.config.dns, last.config.dns2);
}

TEST_F(ReelnestDialog, PlayerStartsFromTheProgramFolderWithoutArguments) {
  // A stub stands in the program folder under the player's name. When started, it leaves a marker
  // file that holds its command line.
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
  // The style makes the edit control draw mask characters, while reading its text from within the
  // same process still gives the real password.
  EXPECT_TRUE(GetWindowLongW(Item(IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(testing_support::GetText(Item(IDC_PASSWORD)), "907135");
  EXPECT_EQ(testing_support::GetText(Item(IDC_USER)), "admin");
  // The first dialog showed its default. The settings file has to be in place before the second
  // dialog is created, because the field must hold the new password right after Create.
  dialog->DestroyWindow();
  testing_support::WriteFileBytes(program.File("Reelnest.ini"), "[Login]\r\nPassword=246810\r\n");
  dialog = std::make_unique<CReelnestDlg>(lang);
  ASSERT_TRUE(dialog->Create(IDD_REELNEST));
  EXPECT_EQ(testing_support::GetText(Item(IDC_PASSWORD)), "246810");
}

TEST_F(ReelnestDialog, AStateOfAPlaybackTheWindowNoLongerShowsIsIgnored) {
  // Slow frames keep the real playback from ending during the test, so a change of state can be
  // traced to the messages sent below.
  nvr.SetFramePauseMs(100);
  LogIn();
  QueryDay();
  PlayRow(0);
  const uint32_t handle = dialog->PlayHandle(0);
  // The message carries the playback's handle in its last parameter. A handle other than the
  // window's own must change nothing.
  dialog->SendMessage(UM_PLAY_STATE, 0, static_cast<LPARAM>(handle + 1));
  // The handle is right here, but state 7 must leave the playback and the window's state as they
  // are.
  dialog->SendMessage(UM_PLAY_STATE, 7, static_cast<LPARAM>(handle));
  EXPECT_EQ(dialog->PlayHandle(0), handle);
  EXPECT_EQ(dialog->Window(0).m_state, 2);
  // State 0 with the window's own handle ends the playback: the handle is cleared and the window
  // becomes idle.
  dialog->SendMessage(UM_PLAY_STATE, 0, static_cast<LPARAM>(handle));
  EXPECT_EQ(dialog->PlayHandle(0), 0u);
  EXPECT_EQ(dialog->Window(0).m_state, 0);
}

TEST(ReelLangTest, KeysAreTheFirstSevenCharactersAndTextsKeep29) {
  testing_support::TempDir folder;
  // The byte order mark makes the file UTF-16. The text under "#0000" has 40 characters so that
  // the cut at 29 shows, and the nine-character key is one that a lookup by seven characters
  // cannot match.
  const std::wstring texts = L"\xFEFF[lang]\r\n#0012=Set\r\n#00123456=Longer key\r\n#0000=" + std::wstring(40, L'\x6587') + L"\r\n";
  testing_support::WriteFileBytes(folder.File("LangReel.ini"),
                                  std::string(reinterpret_cast<const char*>(texts.data()), texts.size() * 2));
  CReelLang lang;
  lang.SetProgramFolder(folder.Path().c_str());
  // The repeated character takes three bytes in UTF-8, so the 29 that are kept make 87 bytes.
  EXPECT_EQ(std::string(lang.GetText("#0000")).size(), 29u * 3);  // 29 characters of 3 bytes
  EXPECT_EQ(std::string(lang.GetText("#0012")), "Set");

  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "old", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CWnd first, second, plain;
  // The first two labels carry keys as their texts, and the third carries ordinary text that
  // translation must leave alone.
  ASSERT_TRUE(first.Create("STATIC", "#0012", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
  ASSERT_TRUE(second.Create("STATIC", "#00123456", WS_CHILD, CRect(0, 0, 10, 10), &parent, 2));
  ASSERT_TRUE(plain.Create("STATIC", "no key", WS_CHILD, CRect(0, 0, 10, 10), &parent, 3));
  lang.TranslateWindow(&parent, TRUE);
  EXPECT_EQ(testing_support::GetText(first.GetSafeHwnd()), "Set");
  EXPECT_EQ(testing_support::GetText(second.GetSafeHwnd()), "#00123456");  // looked up as "#001234"
  EXPECT_EQ(testing_support::GetText(plain.GetSafeHwnd()), "no key");
  // The caption gets a four-character ending after the text: 87 + 4 = 91 bytes.
  EXPECT_EQ(testing_support::GetText(parent.GetSafeHwnd()).size(), 29u * 3 + 4);

  // Without "#0000" the caption stays as it was.
  testing_support::WriteFileBytes(folder.File("LangReel.ini"), std::string("\xFF\xFE", 2));
  lang.TranslateWindow(&parent, TRUE);
  // Still 91 bytes: the caption was neither cleared nor given its ending a second time.
  EXPECT_EQ(testing_support::GetText(parent.GetSafeHwnd()).size(), 29u * 3 + 4);
  parent.DestroyWindow();
}

TEST_F(ReelnestDialog, WebPageOpensTheRowsCheckedAddressAndNothingElse) {
  const std::string launches = work.File("launches.txt");
  // Launches are written to this file, one line each, which lets the test compare them exactly.
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", launches.c_str());
  responder.AddDevice(fakes::ScoutResponder::MakeRecord("NVR0001", "192.168.1.20", "80", false));
  // This port has more than digits in it and is longer than five characters, so ParsePort refuses
  // it and WebPageUrl gives an empty string.
  responder.AddDevice(fakes::ScoutResponder::MakeRecord("NVR0002", "192.168.1.21", "80 /c calc", false));
  Click(IDC_SEARCH);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(Item(IDC_NVR_LIST), LVM_GETITEMCOUNT, 0, 0) == 2; }, kWaitMs));
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  for (int row : {0, 1}) {
    item.state = 0;
    // Row -1 stands for all rows: the selection is cleared everywhere before the next row is
    // selected.
    SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED;
    SendMessageW(Item(IDC_NVR_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    Click(IDC_WEB_PAGE);
  }
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);
  // Comparing the whole file covers both rows: the first gives exactly one line, and the second
  // adds none.
  EXPECT_EQ(testing_support::ReadFileBytes(launches), "shell\topen\thttp://192.168.1.20:80/\t1\n");
}

TEST_F(ReelnestDialog, ViewButtonsShowOneAndFourSquaresAndSwitchTheView) {
  // Counts the pixels whose value is 0, which is black.
  auto blackPixels = [&](int id) {
    const testing_support::Capture capture = testing_support::CaptureWindow(Item(id));
    int black = 0;
    for (uint32_t pixel : capture.pixels) black += pixel == 0;
    return black;
  };
  // The buttons may be painted later than the dialog appears, so the captures are repeated until
  // both show some black.
  ASSERT_TRUE(WaitFor([&] { return blackPixels(IDC_ONE_WINDOW) > 0 && blackPixels(IDC_FOUR_WINDOWS) > 0; }, kWaitMs));

  CRect second;
  dialog->Window(1).GetWindowRect(&second);
  // Client coordinates are what the mouse message below carries, and they also let the position be
  // compared again at the end.
  dialog->ScreenToClient(&second);
  // The press goes to the dialog itself, at the centre of window 1, so the dialog has to find out
  // which window lies under that point.
  dialog->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
  EXPECT_EQ(dialog->CurrentWindow(), 1);
  Click(IDC_ONE_WINDOW);
  EXPECT_EQ(dialog->ViewMode(), 1);
  // The single view shows the current window, which is window 1 after the press, and hides window
  // 0.
  EXPECT_TRUE(dialog->Window(1).IsWindowVisible());
  EXPECT_FALSE(dialog->Window(0).IsWindowVisible());
  Click(IDC_FOUR_WINDOWS);
  EXPECT_EQ(dialog->ViewMode(), 4);
  CRect back;
  dialog->Window(1).GetWindowRect(&back);
  dialog->ScreenToClient(&back);
  // Going back to four windows has to put window 1 exactly where it was before the single view.
  EXPECT_EQ(back, second);
  EXPECT_TRUE(dialog->Window(0).IsWindowVisible());
}

TEST_F(ReelnestDialog, WithoutACaptionTextTheCaptionStaysEmptyAndResourceTextsStay) {
  // The first dialog was created with the full language file. It is closed so that a second one
  // can start with a file that has one entry and no caption text.
  dialog->DestroyWindow();
  const std::wstring texts = L"\xFEFF[lang]\r\n#0026=Suchen\r\n";
  testing_support::WriteFileBytes(program.File("LangReel.ini"),
                                  std::string(reinterpret_cast<const char*>(texts.data()), texts.size() * 2));
  // Both dialogs use the same language object, so the new text can appear only if the file is read
  // again.
  dialog = std::make_unique<CReelnestDlg>(lang);
  ASSERT_TRUE(dialog->Create(IDD_REELNEST)) << "error " << GetLastError();
  dialog->ShowWindow(SW_SHOW);
  PumpPending();
  EXPECT_EQ(testing_support::GetText(dialog->GetSafeHwnd()), "");
  EXPECT_EQ(testing_support::GetText(Item(IDC_QUERY)), "Suchen");
  // The file has no entry for this key, so the control keeps its text from the resource, which is
  // the key itself.
  EXPECT_EQ(testing_support::GetText(Item(IDC_SET_NETWORK)), "#0012");
}

TEST_F(ReelnestDialog, PlayByTimeStepAndSoundReachThePlayback) {
  FakeNvr::StreamShape longer;
  // The longer stream must not run out while single frames are being counted.
  longer.videoFrames = 500;  // 20 s at the frames' own pace
  nvr.SetStreamShape(longer);
  LogIn();
  QueryDay();
  SetByTime(true);
  // By time, the rows list devices instead of recordings, so row 1 is the second device.
  ASSERT_EQ(RowText(IDC_RECORD_LIST, 1, 1), "127.0.0.1:9000-C2");
  PlayRow(1);
  const uint32_t handle = dialog->PlayHandle(0);
  EXPECT_EQ(testing_support::GetText(Item(IDC_WINDOW_LABEL)), "Device:127.0.0.1:9000-C2");
  FakeNvr::Request open{};
  for (const FakeNvr::Request& request : nvr.Requests()) {
    if (request.header.command == PB_CMD_PLAY) open = request;
  }
  EXPECT_EQ(open.header.argument, static_cast<uint32_t>(PB_OPEN_BY_TIME));
  ASSERT_EQ(open.payload.size(), sizeof(RecordQuery));
  RecordQuery query;
  std::memcpy(&query, open.payload.data(), sizeof query);
  // List rows count from 0 and devices from 1, so row 1 is sent as device 2.
  EXPECT_EQ(query.deviceIndex, 2);
  EXPECT_STREQ(query.deviceName, "127.0.0.1:9000-C2");
  // Packs the date into one number for a single comparison: 20130000 + 700 + 31 = 20130731.
  EXPECT_EQ(query.year * 10000 + query.month * 100 + query.day, 20130731);
  EXPECT_EQ(query.windowStart, 0);
  // 86399 is 23:59:59, so the window covers the whole day.
  EXPECT_EQ(query.windowEnd, 86399);

  // Step pauses: each press shows exactly one frame more.
  Click(IDC_STEP);
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(handle) > 0; }, kWaitMs));
  // Gives a playback that had not really paused time to show more frames, before the count is
  // taken as the starting point.
  Sleep(300);
  const int paused = VideoFrames(handle);
  Click(IDC_STEP);
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(handle) == paused + 1; }, kWaitMs));
  // The same wait after the step: a second frame from one press would show up here.
  Sleep(300);
  EXPECT_EQ(VideoFrames(handle), paused + 1);

  // Sound: the first press turns it on (the window starts muted), and the sound of the frames
  // stepped through then is played; the second turns it off again.
  EXPECT_EQ(AudioPlayed(handle), 0);
  Click(IDC_SOUND);
  EXPECT_EQ(testing_support::GetText(Item(IDC_SOUND)), "Sound on");
  for (int i = 0; i < 6; ++i) Click(IDC_STEP);
  // One step was counted above and six follow, which gives paused + 7.
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(handle) == paused + 7; }, kWaitMs));
  // The frames stepped through bring at least one piece of sound; the exact number is left open.
  EXPECT_GE(AudioPlayed(handle), 1);
  Click(IDC_SOUND);
  EXPECT_EQ(testing_support::GetText(Item(IDC_SOUND)), "Sound off");
  const std::string id = std::to_string(handle);
  // The last argument is the mute flag: 0 when the first press turns the sound on, 1 when the
  // second turns it off.
  EXPECT_EQ(CallsOf(Journal(), "Replaycall_SetMute"),
            (std::vector<std::string>{"Replaycall_SetMute(" + id + ",0,0)", "Replaycall_SetMute(" + id + ",0,1)"}));
}
