// The settings record without windows: its text, what the client's own reader gets back from
// it, the checks and limits of the entries, the save's order (store first), the storage folder
// list, and the list control's comparison of cells.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordFolder.h"
#include "app/AppGlobals.h"
#include "lists/CSortListCtrl.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CPublicSet.h"
#include "res/resource.h"
#include "settings/SettingsRecord.h"
#include "settings/StoragePaths.h"
#include "settings/SystemSettings.h"

namespace {

using namespace catalogue;

// Exercises the settings and storage-path functions directly on a record store in a temporary
// folder, with no dialog open. Entries are collected into a SystemSettings, checked, turned into
// record text, saved and loaded again, and each stage is tested on its own. The functions share
// g_settings and the save hooks, so the fixture starts each test from default settings and
// afterwards restores the old ones and clears the hooks. The application object defined here also
// serves SettingsDialogTest.cpp and gives access to the profile strings.
class SettingsTestApp : public CWinApp {
 public:
  SettingsTestApp() : CWinApp("WardvueSettingsRecordTest") {}
} g_app;

std::string StoredSettings() {
  char value[600] = {};
  return CPublicSet::GetDataFromKey("1", value, DeviceParamPath()) ? value : "";
}

class CatalogueSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(records_.Made());
    g_language.SetPrefix('#');
    ASSERT_TRUE(g_language.Load(records_.Dir().Path().c_str(), "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2));
    saved_ = g_settings;
    g_settings = SystemSettings();
    // Set after the reset above, which would clear it.
    g_settings.dataFolder = records_.Folder().c_str();
  }
  void TearDown() override {
    g_settings = saved_;
    SetSettingsSaveHooks({});
  }

  RecordFolder records_;
  SystemSettings saved_;
};

TEST_F(CatalogueSettingsTest, TheRecordTextIsByteForByteAndTheClientReadsItBack) {
  SystemSettings s;
  s.CtrlBit = CTRL_RECONNECT | CTRL_CONFIRM_EXIT | CTRL_LOOP_RECORD;
  s.ReconnTime = 17;
  s.ReconnTimes = 0;
  std::strcpy(s.file_path, records_.Dir().Path().c_str());
  std::strcpy(s.wav_file, "");
  s.sch_alaSndLen = 25;
  s.sch_alaCFreq = 2;
  s.sch_recTimeLen = 15;
  s.groupSpanTime = 3;
  const std::string text = SettingsRecordText(s).Str();
  // The spaces and the three tabs are part of the format, so the whole text is compared. LockTime
  // is never set in this test, so its 30 is the default.
  EXPECT_EQ(text, "CtrlBit=42,LockTime=30,ReconnTime=17,ReconnTimes=0,file_path=" + records_.Dir().Path() +
                      ", \t\t\twav_file=, sch_alaSndLen=25, sch_alaCFreq=2, sch_recTimeLen=15,id=1,"
                      "groupSpanTime=3,");

  g_settings.groupSpanTime = 7;  // the running client's minutes, not the collected ones
  ASSERT_TRUE(SaveSettings(s));
  // The text built directly from s above carries its 3, whereas the stored record has the 7 from
  // g_settings: the save replaces this one field.
  EXPECT_NE(StoredSettings().find("groupSpanTime=7,"), std::string::npos);
  ASSERT_TRUE(LoadSystemSettings());
  EXPECT_EQ(g_settings.CtrlBit, s.CtrlBit);
  EXPECT_EQ(g_settings.ReconnTime, 17);
  EXPECT_EQ(g_settings.ReconnTimes, 0);
  EXPECT_STREQ(g_settings.file_path, records_.Dir().Path().c_str());
  EXPECT_EQ(g_settings.sch_alaSndLen, 25);
  EXPECT_EQ(g_settings.sch_alaCFreq, 2);
  EXPECT_EQ(g_settings.sch_recTimeLen, 15);
  EXPECT_EQ(g_settings.groupSpanTime, 7);
}

TEST_F(CatalogueSettingsTest, ASaveStoresFirstAndOnlyThenChangesTheClient) {
  std::vector<std::string> calls;
  SettingsSaveHooks hooks;
  hooks.reloadRecordIndex = [&](const CString& folder) { calls.push_back("index " + folder.Str()); };
  hooks.checkStorageSpace = [&](CString& folder) { calls.push_back("space " + folder.Str()); };
  SetSettingsSaveHooks(hooks);

  SystemSettings tooLong = g_settings;
  // The two paths alone make 510 characters, before any field name or number is added, and that no
  // longer fits one record.
  std::memset(tooLong.file_path, 'p', 255);
  std::memset(tooLong.wav_file, 'w', 255);
  tooLong.sch_alaSndLen = 40;
  EXPECT_FALSE(SaveSettings(tooLong)) << "two long paths do not fit one record";
  // A refused save leaves everything as it was: no record is stored, g_settings keeps its values
  // and neither hook is called.
  EXPECT_EQ(StoredSettings(), "");
  EXPECT_EQ(g_settings.sch_alaSndLen, 20);
  EXPECT_STREQ(g_settings.file_path, "");
  EXPECT_TRUE(calls.empty());

  SystemSettings looping = g_settings;
  looping.CtrlBit |= CTRL_LOOP_RECORD;
  looping.sch_recTimeLen = 30;
  const std::string root = records_.Dir().Path();  // ends in a separator
  std::strcpy(looping.file_path, root.c_str());
  ASSERT_TRUE(SaveSettings(looping));
  // The index is reloaded before the space is checked. "Record" is appended without a separator,
  // since root already ends in one.
  EXPECT_EQ(calls, (std::vector<std::string>{"index " + root + "Record", "space " + root}));
  // The recording's 30 seconds win over the siren's default of 20.
  EXPECT_EQ(g_alarmHoldTime, 30);
  // The record folder is also written to the application's profile.
  EXPECT_EQ(g_app.GetProfileString("Settings", "dataPath").Str(), root + "Record");
}

TEST_F(CatalogueSettingsTest, CollectingWritesWhatTheFlagsAllow) {
  struct Case {
    bool authorization, reconnect;
    const char* lock;
    const char* retryTimes;
    int lockTime, reconnTime, reconnTimes;
  } const cases[] = {
      {false, false, "15", "9", 30, 2, 5},  // cleared flags write the defaults
      {true, true, "15", "0", 15, 17, 0},   // the interval is always 17
      {true, true, "99999", "6", 65535, 17, 6},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that no entry carries over from the case before.
    SettingsEntries e = EntriesOf(g_settings, g_appDir);
    e.authorization = c.authorization;
    e.reconnect = c.reconnect;
    e.lockMinutes = c.lock;
    // The 3 typed here never comes through: the collected interval is 17 with reconnecting on and
    // 2 with it off.
    e.retrySeconds = "3";
    e.retryTimes = c.retryTimes;
    const SystemSettings s = CollectEntries(e, g_settings);
    EXPECT_EQ(s.LockTime, c.lockTime) << c.lock;
    // The third case asks for a lock time of 99999 and gets 65535, so a number that is too large
    // is cut to the limit and not refused.
    EXPECT_EQ(s.ReconnTime, c.reconnTime) << c.lock;
    EXPECT_EQ(s.ReconnTimes, c.reconnTimes) << c.lock;
  }

  // The program folder shown for an empty stored folder is no change; letter case is none.
  g_settings.CtrlBit = CTRL_RECONNECT | CTRL_CONFIRM_EXIT;
  g_settings.ReconnTime = 17;
  std::strcpy(g_settings.wav_file, "C:\\Siren.wav");
  SettingsEntries e = EntriesOf(g_settings, "C:\\prog\\");
  EXPECT_EQ(e.storageFolder.Str(), "C:\\prog\\");
  e.sirenFile = "c:\\siren.WAV";
  EXPECT_FALSE(SettingsDiffer(CollectEntries(e, g_settings), g_settings, "C:\\prog\\"));
  g_settings.ReconnTime = 2;  // what the dialog writes as 17
  // Nothing was edited, yet the collected 17 differs from the stored 2, so such settings count as
  // changed and are written again.
  EXPECT_TRUE(SettingsDiffer(CollectEntries(e, g_settings), g_settings, "C:\\prog\\"));
}

TEST_F(CatalogueSettingsTest, EntriesAreCheckedInOrderAndSpinsStayWithinTheirLimits) {
  const std::string folder = records_.Dir().Path();
  const std::string commaFolder = folder + "a,b";
  const std::string missingSiren = folder + "none.wav";
  // The folder is really created, so only the comma in its name can be the reason for refusing it.
  // Commas separate the fields of the settings record, and one inside a path would cut it short.
  ASSERT_TRUE(CreateDirectoryA(commaFolder.c_str(), nullptr));
  struct Case {
    const char* field;
    const char* value;
    const char* refusal;  // a text the message holds; null: accepted
  } const cases[] = {
      {"siren", "19", "within 20--60"}, {"siren", "61", "within 20--60"}, {"siren", "20", nullptr},
      {"siren", "60", nullptr},         {"siren", "", "within 20--60"},   {"snaps", "0", "within 1--3"},
      {"snaps", "4", "within 1--3"},    {"snaps", "1", nullptr},          {"snaps", "3", nullptr},
      {"record", "9", "within 10--30"}, {"record", "31", "within 10--30"}, {"record", "10", nullptr},
      {"record", "30", nullptr},        {"times", "3", "equal or greater than 5"}, {"times", "0", nullptr},
      {"times", "", "Retry times is not set"}, {"storage", "C:\\no\\such\\folder", "location is invalid"},
      {"storage", commaFolder.c_str(), "location is invalid"}, {"storage", folder.c_str(), nullptr},
      {"siren file", missingSiren.c_str(), "does not exist"}, {"lock", "  ", "Auto lock time"},
  };
  for (const Case& c : cases) {
    // Every case starts from entries that are valid as they stand and spoils one field, so a
    // refusal can come only from that field.
    SettingsEntries e = EntriesOf(g_settings, folder.c_str());
    // Both flags are switched on so that the retry times and the lock minutes count; with them
    // cleared, defaults would be used.
    e.reconnect = true;
    e.authorization = true;
    const std::string field = c.field;
    CString& target = field == "siren" ? e.sirenSeconds : field == "snaps" ? e.snapshots
                    : field == "record" ? e.recordSeconds : field == "times" ? e.retryTimes
                    : field == "storage" ? e.storageFolder : field == "lock" ? e.lockMinutes : e.sirenFile;
    target = c.value;
    const std::string refusal = EntriesRefusal(e).Str();
    if (c.refusal)
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.field << " " << c.value << ": " << refusal;
    else
      EXPECT_EQ(refusal, "") << c.field << " " << c.value;
  }

  // Steps stop at the limit they move towards: 20 down stays 20, and 65535 up stays 65535. Text
  // that is not a number counts as 0, so "x" steps up to 1, even though the recording range begins
  // at 10.
  struct Step {
    const char* text;
    bool up;
    EntryRange range;
    const char* want;
  } const steps[] = {
      {"20", false, kSirenRange, "20"}, {"20", true, kSirenRange, "21"}, {"3", true, kSnapshotRange, "3"},
      {"1", false, kSnapshotRange, "1"}, {"x", true, kRecordRange, "1"}, {"65535", true, kLockRange, "65535"},
  };
  for (const Step& s : steps) EXPECT_EQ(SpinStep(s.text, s.up, s.range).Str(), s.want) << s.text << (s.up ? " up" : " down");
}

TEST_F(CatalogueSettingsTest, TheStorageFoldersAreElevenRecordsWrittenTogether) {
  // A store without these records reads as eleven empty places, not as an empty list.
  EXPECT_EQ(ReadStoragePaths(), std::vector<CString>(kStoragePathCount));
  std::vector<CString> paths(kStoragePathCount);
  paths[1] = "D:\\rec";
  // The apostrophe has to come back from the store unchanged.
  paths[4] = "E:\\o'hara";
  ASSERT_TRUE(StoreStoragePaths(paths));
  EXPECT_EQ(ReadStoragePaths(), paths);
  // Place 0 is empty, so the first folder is the one in place 1.
  EXPECT_EQ(FirstStoragePath(paths).Str(), "D:\\rec");
  char value[600] = {};
  EXPECT_EQ(CPublicSet::GetDataFromKey("file0", value, DeviceParamPath()), 1) << "empty places are stored too";

  std::vector<CString> refused = paths;
  // Only place 9 differs from the stored list, and its 600 characters are too long for a record,
  // which refuses the whole list.
  refused[9] = CString(std::string(600, 'x').c_str());
  EXPECT_FALSE(StoreStoragePaths(refused));
  EXPECT_EQ(ReadStoragePaths(), paths) << "none of the eleven changed";
}

// As numbers 10 comes after 9, but as text "1" sorts before "9"; a descending order turns each
// result round. "5" and "5.0" are equal as numbers in both directions, and "abc" counts as 0,
// which is above -1. The first byte of the accented letter, 0xC3, must rank above "z" at 0x7A,
// which a signed comparison would get wrong.
TEST(SortListCompare, NumbersTextsAndDirections) {
  struct Case {
    const char* a;
    const char* b;
    bool numeric, ascending;
    int sign;
  } const cases[] = {
      {"10", "9", true, true, 1},   {"10", "9", false, true, -1}, {"10", "9", true, false, -1},
      {"10", "9", false, false, 1}, {"5", "5.0", true, true, 0},  {"5", "5.0", true, false, 0},
      {"abc", "-1", true, true, 1}, {"\xC3\xA9", "z", false, true, 1},  // bytes compare unsigned
      {"same", "same", false, false, 0},
  };
  for (const Case& c : cases) {
    const int order = CSortListCtrl::CompareCells(c.a, c.b, c.numeric, c.ascending);
    // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before it is compared.
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " " << c.b << " " << c.numeric << c.ascending;
  }
}

}  // namespace
