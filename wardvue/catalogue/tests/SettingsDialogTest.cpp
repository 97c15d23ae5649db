// The system settings dialog, the storage folder list and its editable list on real windows,
// run modally and driven from a second thread; results are read back from the record store,
// from g_settings, from the save's hooks and from the logged message boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "RecordFolder.h"
#include "app/AppGlobals.h"
#include "lists/CEditListCtrl.h"
#include "lists/CListEditBox.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CPublicSet.h"
#include "res/CatalogueResource.h"
#include "res/resource.h"
#include "settings/CStoragePathDialog.h"
#include "settings/CSystemSettingsDialog.h"
#include "settings/SettingsRecord.h"
#include "settings/StoragePaths.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;
using namespace catalogue;

// The program's application object is SettingsRecordTest.cpp's.

std::string StoredSettings() {
  // An empty result stands for a missing record as well as an empty one.
  char value[600] = {};
  return CPublicSet::GetDataFromKey("1", value, DeviceParamPath()) ? value : "";
}

// --- Reading and clicking a list view of the dialog's thread -------------------------------

std::string CellText(HWND list, int row, int column) {
  // The message takes the row in wParam and the column in iSubItem. The buffer holds 299
  // characters and a terminator; at no more than 3 UTF-8 bytes for each UTF-16 unit that makes at
  // most 898 bytes, so the 900-byte buffer always has room.
  wchar_t text[300] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 300;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  char utf8[900] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  return utf8;
}

int RowImage(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

int RowCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

void SelectOnly(HWND list, std::vector<int> rows) {
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // An index of -1 applies the state to every row, which clears the old selection before the
  // wanted rows are added one by one.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  for (int row : rows) {
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  }
  // The list keeps its selection mark apart from the selected state, so it is set as well: to the
  // first wanted row, or to -1 when nothing is to be selected.
  SendMessageW(list, LVM_SETSELECTIONMARK, 0, rows.empty() ? -1 : rows.front());
}

void ClickCell(HWND list, int row, int column) {
  RECT cell{};
  // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: the column in top and the
  // wanted part in left. Both must be set before the call, which overwrites them with the cell's
  // bounds.
  cell.top = column;
  cell.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  // The click is posted to the middle of the cell, so callers have to wait for its effect.
  PostClick(list, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

HWND EditBox(HWND list) { return GetDlgItem(list, CListEditBox::kControlId); }

bool EditorOpenAt(HWND list, int row, int column) {
  HWND box = EditBox(list);
  // The edit box may exist and be hidden, so existence alone does not mean that a cell is being
  // edited.
  if (!box || !IsWindowVisible(box)) return false;
  RECT cell{}, shown{};
  cell.top = column;
  cell.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  GetWindowRect(box, &shown);
  // A null source window means screen coordinates, and 2 points convert both corners of the
  // rectangle, so that it can be compared with the cell's bounds in the list.
  MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&shown), 2);
  // The editor sits one pixel to the right of the cell's left edge and level with its top: a cell
  // at 40, 20 needs the box at 41, 20.
  return shown.left == cell.left + 1 && shown.top == cell.top;
}

// --- The shell's folder picker ------------------------------------------------------------------

struct OtherDialog {
  // The caller sets except to the dialog that is already open; found stays null until Visit meets
  // another one.
  HWND except, found = nullptr;
  // Accepts a visible window of class #32770, the system's dialog class, and returns FALSE to end
  // the enumeration at the first match. It is static because the enumeration takes a plain
  // function pointer, so the object travels through param.
  static BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<OtherDialog*>(param);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (window != self->except && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) self->found = window;
    return self->found ? FALSE : TRUE;
  }
};

struct ChildWithText {
  std::wstring text;
  bool found = false;
  static BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<ChildWithText*>(param);
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(window, text, MAX_PATH);
    // The comparison ignores letter case, as the picker may show a path in another case than the
    // one asked for.
    if (lstrcmpiW(text, self->text.c_str()) == 0) self->found = true;
    return self->found ? FALSE : TRUE;
  }
};

// Waits for the picker over dialog, selects folder in it as an operator would and presses OK
// once the picker shows the folder as its choice.
bool PickInBrowser(DWORD thread, HWND dialog, const std::wstring& folder) {
  OtherDialog picker{dialog};
  if (!WaitFor([&] {
        EnumThreadWindows(thread, OtherDialog::Visit, reinterpret_cast<LPARAM>(&picker));
        return picker.found != nullptr;
      }))
    return false;
  ChildWithText status{folder};
  const bool shown = WaitFor([&] {
    // The selection is sent again on every try, because the picker's window can be up before its
    // folder tree is ready to follow it. TRUE says that the last argument is a path string and not
    // an item list.
    SendMessageW(picker.found, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    EnumChildWindows(picker.found, ChildWithText::Visit, reinterpret_cast<LPARAM>(&status));
    return status.found;
  });
  // The picker is closed in either case. Left open after a failure, it would keep the dialog
  // beneath it blocked.
  PostMessageW(picker.found, WM_COMMAND, shown ? IDOK : IDCANCEL, 0);
  return shown;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(records_.Made());
    g_language.SetPrefix('#');
    ASSERT_TRUE(g_language.Load(records_.Dir().Path().c_str(), "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2));
    boxLog_ = records_.Dir().File("boxes.log");
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog_.c_str());
    savedSettings_ = g_settings;
    savedAppDir_ = g_appDir;
    g_appDir = records_.Dir().Path().c_str();  // the program folder, with its separator
    g_settings = SystemSettings();
    // Must come after the line that resets g_settings, which would otherwise wipe the folder
    // again.
    g_settings.dataFolder = records_.Folder().c_str();
    g_settings.ReconnTime = 17;  // what the dialog writes with reconnecting on
    SettingsSaveHooks hooks;
    // Both hooks write into one list, so comparing calls_ checks the order of the calls as well as
    // their arguments. They capture this fixture, which is why TearDown takes them out before it
    // goes away.
    hooks.reloadRecordIndex = [this](const CString& folder) { calls_.push_back("index " + folder.Str()); };
    hooks.checkStorageSpace = [this](CString& folder) { calls_.push_back("space " + folder.Str()); };
    SetSettingsSaveHooks(hooks);
    // A text the dialog would not write itself; finding it unchanged later shows that nothing was
    // stored.
    ASSERT_EQ(CPublicSet::SaveToDb("1", "as before,", DeviceParamPath()), 1);
    thread_ = GetCurrentThreadId();
  }
  void TearDown() override {
    SetSettingsSaveHooks({});
    g_settings = savedSettings_;
    g_appDir = savedAppDir_;
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    DropQuitMessage();
  }

  static void Answers(const char* answers) { SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", answers); }
  std::string Boxes() const { return ReadFileBytes(boxLog_); }
  static std::string Translated(const char* key) { return g_language.GetText(key); }

  RecordFolder records_;
  std::string boxLog_;
  SystemSettings savedSettings_;
  CString savedAppDir_;
  std::vector<std::string> calls_;
  DWORD thread_ = 0;
};

TEST_F(SettingsDialogTest, OkWithoutChangesStoresNothingAndOtherwiseWritesWhatTheDialogShows) {
  CSystemSettingsDialog unchanged;
  EXPECT_EQ(RunModal([&] { return unchanged.DoModal(); }, [&](HWND window) {
              // file_path is empty after the reset, and the dialog shows the program folder in its
              // place. That substitution alone must not count as a change when OK is pressed.
              EXPECT_EQ(GetText(Item(window, IDC_SETTINGS_STORAGE)), records_.Dir().Path()) << "the program folder";
              ClickButton(Item(window, IDC_SETTINGS_OK));
            }),
            IDOK);
  EXPECT_EQ(StoredSettings(), "as before,");
  EXPECT_TRUE(calls_.empty());

  g_settings.ReconnTime = 2;  // stored settings the dialog would write otherwise
  CSystemSettingsDialog rewritten;
  EXPECT_EQ(RunModal([&] { return rewritten.DoModal(); },
                     [&](HWND window) { ClickButton(Item(window, IDC_SETTINGS_OK)); }),
            IDOK);
  const std::string stored = StoredSettings();
  EXPECT_NE(stored.find("ReconnTime=17,ReconnTimes=5,file_path=" + records_.Dir().Path() + ","), std::string::npos)
      << stored;
  EXPECT_EQ(g_settings.ReconnTime, 17);
  // This save runs the space check only; the save in the next test, which also ticks loop
  // recording, reloads the record index first.
  EXPECT_EQ(calls_, std::vector<std::string>{"space " + records_.Dir().Path()});
}

TEST_F(SettingsDialogTest, EnterSavesTheEditsAndTheSpinsStepWithinTheirLimits) {
  // The script never touches this value, yet it has to appear in the stored record, so the save
  // must take it from g_settings.
  g_settings.groupSpanTime = 7;
  CSystemSettingsDialog dialog;
  EXPECT_EQ(RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
              HWND siren = Item(window, IDC_SETTINGS_SIREN_SECONDS);
              HWND snaps = Item(window, IDC_SETTINGS_SNAPSHOTS);
              PostKey(siren, VK_DOWN);  // 20 is the lowest
              PostKey(snaps, VK_UP);
              // Three presses reach 3 from any allowed start: 1 goes to 2, 3 and stays at 3, while
              // 3 does not move at all.
              PostKey(snaps, VK_UP);
              PostKey(snaps, VK_UP);  // 3 is the highest
              ASSERT_TRUE(WaitFor([&] { return GetText(snaps) == "3"; }));
              EXPECT_EQ(GetText(siren), "20");
              SetText(siren, "45");
              ClickButton(Item(window, IDC_SETTINGS_LOOP_RECORD));
              // Nothing clicks OK here, so the IDOK result shows that Enter in an edit field takes
              // the same saving path.
              PostKey(siren, VK_RETURN);
            }),
            IDOK);
  const std::string stored = StoredSettings();
  // 42 is 32 + 8 + 2, the sum SettingsRecordTest.cpp gets from the reconnect, confirm-exit and
  // loop-record flags. The click on the loop-record box supplies the last of them.
  EXPECT_NE(stored.find("CtrlBit=42,"), std::string::npos) << stored;
  EXPECT_NE(stored.find(" sch_alaSndLen=45, sch_alaCFreq=3, sch_recTimeLen=10,id=1,groupSpanTime=7,"), std::string::npos)
      << stored;
  EXPECT_EQ(g_settings.sch_alaSndLen, 45);
  EXPECT_EQ(g_settings.groupSpanTime, 7);
  // The siren runs 45 seconds and a recording 10, and the hold time becomes 45. In
  // SettingsRecordTest.cpp 20 and 30 give 30, so in both cases it is the longer of the two.
  EXPECT_EQ(g_alarmHoldTime, 45);
  EXPECT_EQ(calls_, (std::vector<std::string>{"index " + records_.Dir().Path() + "Record", "space " + records_.Dir().Path()}));
}

TEST_F(SettingsDialogTest, CancelAsksBeforeDroppingChangesAndYesChecksFirst) {
  // The answers are used up in order: "yes" to the first question about changes, "ok" to the
  // message that refuses 61, and "no" to the question asked again at Escape.
  Answers("yes,ok,no");
  CSystemSettingsDialog dialog;
  EXPECT_EQ(RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
              SetText(Item(window, IDC_SETTINGS_SIREN_SECONDS), "61");
              ClickButton(Item(window, IDC_SETTINGS_CANCEL));  // Yes: the check refuses, the dialog stays
              // Waiting for the refusal in the log makes sure that the first Cancel has been dealt
              // with before Escape starts the second.
              ASSERT_TRUE(WaitFor([&] { return Boxes().find("20--60") != std::string::npos; }));
              EXPECT_TRUE(IsWindowVisible(window));
              PostKey(Item(window, IDC_SETTINGS_SIREN_SECONDS), VK_ESCAPE);  // No
            }),
            IDCANCEL);
  const std::string boxes = Boxes(), question = Translated("#0272");
  size_t asked = 0;
  // Searching on from at + 1 moves past the match just counted, so each logged question counts
  // once.
  for (size_t at = boxes.find(question); at != std::string::npos; at = boxes.find(question, at + 1)) ++asked;
  EXPECT_EQ(asked, 2u) << "asked at each Cancel: " << boxes;
  EXPECT_EQ(StoredSettings(), "as before,");
  EXPECT_EQ(g_settings.sch_alaSndLen, 20);
  EXPECT_TRUE(calls_.empty());
}

// --- Storage folders ---------------------------------------------------------------------------

class StoragePathDialogTest : public SettingsDialogTest {
 protected:
  // Takes the list by value to pad it with empty places up to kStoragePathCount, so that a test
  // names only the folders it cares about.
  static void Store(std::vector<CString> paths) {
    paths.resize(kStoragePathCount);
    ASSERT_TRUE(StoreStoragePaths(paths));
  }
};

TEST_F(StoragePathDialogTest, TheCurrentFolderIsMarkedOrTakesTheFirstFreePlace) {
  // Every place is taken here, from D:\f0 to D:\f10, which leaves no free row for another folder.
  std::vector<CString> full;
  for (int i = 0; i < kStoragePathCount; ++i) full.push_back(CString(("D:\\f" + std::to_string(i)).c_str()));
  // With "" and D:\a stored, the current folder E:\b is in neither place, so it takes the empty
  // row 0 and OK stores it there. With no current folder no row is marked, and OK hands back D:\a,
  // the first place that is not empty. When all eleven are taken, Z:\x gets an extra row 11, the
  // store stays as it was, and D:\f0 is handed back.
  struct Case {
    std::vector<CString> stored;
    const char* current;
    int markedRow;  // -1: none
    int rows;
    const char* handedBack;
    std::vector<CString> storedAfter;
  } const cases[] = {
      {{"", "D:\\a"}, "D:\\a", 1, 11, "D:\\a", {"", "D:\\a"}},
      {{"", "D:\\a"}, "E:\\b", 0, 11, "E:\\b", {"E:\\b", "D:\\a"}},
      {{"", "D:\\a"}, "", -1, 11, "D:\\a", {"", "D:\\a"}},
      {full, "Z:\\x", 11, 12, "D:\\f0", full},
  };
  for (const Case& c : cases) {
    Store(c.stored);
    CStoragePathDialog dialog;
    dialog.m_currentPath = c.current;
    // The script gathers these while the window exists; they are compared after RunModal returns,
    // when the list can no longer be asked.
    std::vector<int> images;
    std::vector<std::string> browse;
    int rows = 0;
    EXPECT_EQ(RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
                HWND list = Item(window, IDC_STORAGE_LIST);
                rows = RowCount(list);
                for (int row = 0; row < rows; ++row) {
                  images.push_back(RowImage(list, row));
                  browse.push_back(CellText(list, row, CStoragePathDialog::kBrowseColumn));
                }
                ClickButton(Item(window, IDC_STORAGE_OK));
              }),
              IDOK)
        << c.current;
    EXPECT_EQ(rows, c.rows) << c.current;
    for (int row = 0; row < rows; ++row) {
      // The marked row carries the current image and an empty browse cell; all other rows show
      // "..." there. With markedRow at -1 no row matches, so all must show it.
      const bool marked = row == c.markedRow;
      EXPECT_EQ(images[row] == CStoragePathDialog::kCurrentImage, marked) << c.current << " row " << row;
      EXPECT_EQ(browse[row], marked ? "" : "...") << c.current << " row " << row;
    }
    // m_currentPath works both ways: it is the current folder on the way in and the chosen one
    // after OK.
    EXPECT_EQ(dialog.m_currentPath.Str(), c.handedBack);
    std::vector<CString> after = c.storedAfter;
    // The table names only the leading places, while ReadStoragePaths gives back all eleven.
    after.resize(kStoragePathCount);
    EXPECT_EQ(ReadStoragePaths(), after) << c.current;
  }
}

TEST_F(StoragePathDialogTest, DeleteMovesRowsUpAndCancelStoresNothing) {
  Store({"A:\\", "B:\\", "C:\\", "D:\\"});
  CStoragePathDialog deleting;
  EXPECT_EQ(RunModal([&] { return deleting.DoModal(); }, [&](HWND window) {
              HWND list = Item(window, IDC_STORAGE_LIST);
              SelectOnly(list, {0, 2});
              PostKey(list, VK_DELETE);
              // Eleven rows less the two selected make 9.
              ASSERT_TRUE(WaitFor([&] { return RowCount(list) == 9; }));
              EXPECT_EQ(CellText(list, 0, CStoragePathDialog::kPathColumn), "B:\\");
              ClickButton(Item(window, IDC_STORAGE_OK));
            }),
            IDOK);
  EXPECT_EQ(ReadStoragePaths(), (std::vector<CString>{"B:\\", "D:\\", "", "", "", "", "", "", "", "", ""}));
  // No current folder was given, so the first remaining one comes back.
  EXPECT_EQ(deleting.m_currentPath.Str(), "B:\\");

  CStoragePathDialog cancelled;
  cancelled.m_currentPath = "B:\\";
  EXPECT_EQ(RunModal([&] { return cancelled.DoModal(); }, [&](HWND window) {
              HWND list = Item(window, IDC_STORAGE_LIST);
              SelectOnly(list, {1});
              PostKey(list, VK_DELETE);
              // The row has already gone from the screen when Cancel is clicked, so the unchanged
              // store below shows that a deletion is written only at OK.
              ASSERT_TRUE(WaitFor([&] { return RowCount(list) == 10; }));
              ClickButton(Item(window, IDCANCEL));
            }),
            IDCANCEL);
  EXPECT_EQ(ReadStoragePaths(), (std::vector<CString>{"B:\\", "D:\\", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(cancelled.m_currentPath.Str(), "B:\\");
}

// A real press also drags the dialog, but only where nothing takes the click: a drag started
// from a button or the list would take the mouse from them, so OK would never be clicked.
TEST_F(StoragePathDialogTest, OnlyTheDialogsOwnBackgroundDragsIt) {
  CStoragePathDialog dialog;
  std::vector<std::pair<std::string, bool>> drags;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND list = Item(window, IDC_STORAGE_LIST);
    // The header is a window of its own inside the list, so a press on it has to be tested apart
    // from one on the list.
    for (const auto& [name, pressed] : {std::make_pair("dialog", window), std::make_pair("list", list),
                                        std::make_pair("header", ListView_GetHeader(list)),
                                        std::make_pair("ok", Item(window, IDC_STORAGE_OK)),
                                        std::make_pair("cancel", Item(window, IDCANCEL))}) {
      drags.emplace_back(name, dialog.DragsFrom(pressed));
    }
    ClickButton(Item(window, IDCANCEL));
  });
  EXPECT_EQ(drags, (std::vector<std::pair<std::string, bool>>{
                       {"dialog", true}, {"list", false}, {"header", false}, {"ok", false}, {"cancel", false}}));
}

// The editable list's columns as the storage dialog sets them up, probed on its thread.
class ProbedStorageDialog : public CStoragePathDialog {
 public:
  // Each flag starts at the opposite of the result expected for it, so a probe that never runs
  // fails the test.
  BOOL addedPastTheLast = TRUE, addedTwice = FALSE, browseZero = TRUE;
  std::vector<int> editColumns;

 protected:
  BOOL OnInitDialog() override {
    // The base class goes first, because it sets up the list and the columns that are probed here.
    CStoragePathDialog::OnInitDialog();
    addedPastTheLast = List().AddEditColumn(3);
    // Column 1 is editable already. Adding it again succeeds but leaves no second entry, as the
    // list read below must still be 0, 1, 2.
    addedTwice = List().AddEditColumn(1);
    browseZero = List().AddBrowseColumn(0);
    editColumns = List().EditColumns();
    return TRUE;
  }
};

TEST_F(StoragePathDialogTest, EditingInPlace) {
  Store({"A:\\", "B:\\", "C:\\"});
  const std::wstring picked = L"C:\\windows";
  ProbedStorageDialog dialog;
  std::vector<std::string> failed;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND list = Item(window, IDC_STORAGE_LIST);
    // Failed steps are collected by name instead of ending the script, so it still reaches its
    // final Cancel and one run reports them all.
    const auto check = [&](const char* step, bool held) {
      if (!held) failed.push_back(step);
    };
    // Each step as an operator makes it, and what must hold after it.
    ClickCell(list, 1, 1);
    // Waiting for the selection mark comes first, as it shows that the click has been handled;
    // only then does a closed editor mean anything.
    check("a click on a row not selected only selects it",
          WaitFor([&] { return SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0) == 1; }) && !EditorOpenAt(list, 1, 1));
    ClickCell(list, 1, 1);
    check("a second click opens the cell", WaitFor([&] { return EditorOpenAt(list, 1, 1); }));
    check("the editor holds the cell's text", GetText(EditBox(list)) == "B:\\");
    ClickCell(list, 1, 0);
    // Column 0 is an edit column all the same; Enter opens it further down.
    check("column 0 never opens by a click", WaitFor([&] { return !IsWindowVisible(EditBox(list)); }));

    ClickCell(list, 1, 1);
    WaitFor([&] { return EditorOpenAt(list, 1, 1); });
    SetText(EditBox(list), "typed");
    PostKey(EditBox(list), VK_ESCAPE);
    ClickCell(list, 2, 1);
    // The click on row 2 closes what is left of the edit, and this is the moment when typed text
    // could still be written. The wait for the mark makes the check look after that moment.
    check("Escape, then a click elsewhere, keeps the old text",
          WaitFor([&] { return SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0) == 2; }) && CellText(list, 1, 1) == "B:\\");

    // One click is enough here, as the previous step left row 2 selected.
    ClickCell(list, 2, 1);
    WaitFor([&] { return EditorOpenAt(list, 2, 1); });
    SetText(EditBox(list), "scrolled");
    PostMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    check("scrolling drops the typed text",
          WaitFor([&] { return !IsWindowVisible(EditBox(list)); }) && CellText(list, 2, 1) == "C:\\");

    // Row 0 is not selected yet: the first click selects it and the second opens the cell.
    ClickCell(list, 0, 1);
    ClickCell(list, 0, 1);
    WaitFor([&] { return EditorOpenAt(list, 0, 1); });
    SetText(EditBox(list), "Q:\\typed");
    PostKey(EditBox(list), VK_RETURN);  // written; the next cell browses for this one
    // The typed text has to be seen before the picker is answered, because the picked folder
    // overwrites this same cell.
    check("Enter writes the cell", WaitFor([&] { return CellText(list, 0, 1) == "Q:\\typed"; }));
    check("a browse column picks the folder of the cell to its left", PickInBrowser(GetWindowThreadProcessId(window, nullptr), window, picked) &&
          WaitFor([&] { return lstrcmpiA(CellText(list, 0, 1).c_str(), "C:\\windows") == 0; }));

    // Row 10 is the last of the eleven. The first click only selects it, and the second opens the
    // picker from its browse column.
    ClickCell(list, 10, 2);
    ClickCell(list, 10, 2);  // the last row's browse cell: the picker, cancelled
    OtherDialog picker{window};
    WaitFor([&] {
      EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), OtherDialog::Visit, reinterpret_cast<LPARAM>(&picker));
      return picker.found != nullptr;
    });
    if (picker.found) PostMessageW(picker.found, WM_COMMAND, IDCANCEL, 0);
    // The picker's window must be gone before the cell is read, or the check could pass while the
    // choice is still open.
    check("a cancelled pick keeps the cell", WaitFor([&] { return picker.found && !IsWindow(picker.found); }) &&
                                               CellText(list, 10, 1).empty());
    // Column 2 of row 10 was the last editable cell, so moving on has nowhere to go: row 11 is
    // added, which makes 12 rows, and the editor opens in its column 0.
    PostMessageW(list, CEditListCtrl::kEditNextCellMessage, 0, 0);
    check("past the last editable cell of the last row an empty row is appended and opened",
          WaitFor([&] { return RowCount(list) == 12 && EditorOpenAt(list, 11, 0); }));

    // Clears the selection and sets the mark to -1, so Enter has no row to start from.
    SelectOnly(list, {});
    PostKey(list, VK_RETURN);
    check("Enter without a selection starts at row 0", WaitFor([&] { return EditorOpenAt(list, 0, 0); }));

    SelectOnly(list, {0, 1, 2});
    PostKey(list, VK_DELETE);
    // Twelve rows less three leave 9. The former row 3 is now row 0 and still shows "3", so the
    // remaining rows keep their own text in column 0.
    check("Delete removes every selected row and closes the editor",
          WaitFor([&] { return RowCount(list) == 9; }) && !IsWindowVisible(EditBox(list)) &&
              CellText(list, 0, 0) == "3");
    ClickButton(Item(window, IDCANCEL));
  });
  // Comparing with an empty list makes a failure print the names of the steps that failed.
  EXPECT_EQ(failed, std::vector<std::string>{});
  EXPECT_FALSE(dialog.addedPastTheLast) << "column 3 is past the header";
  EXPECT_TRUE(dialog.addedTwice);
  EXPECT_FALSE(dialog.browseZero) << "column 0 has no cell to its left";
  EXPECT_EQ(dialog.editColumns, (std::vector<int>{0, 1, 2}));
}

}  // namespace
