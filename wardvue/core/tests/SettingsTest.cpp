// The settings record "1" and "Wardvue.ini" as start-up loads them: defaults, clamps, the
// window count of "reserve1", and the INI lookups by whole section and whole key.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "RecordFolder.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/CIniFile.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// The settings dialog's own form of record "1".
std::string SettingsRecord(int ctrl, int reconnTime, int reconnTimes, const std::string& filePath,
                           const std::string& wavFile, int sirenLen, int snapshots, int recordLen) {
  // groupSpanTime is written empty and FlipTime is left out: the two ways a field can lack a
  // value, and the clamp test checks both. The buffer has room for a 256-character path beside the
  // short fields, so the over-long cases reach the record uncut.
  char text[1024];
  std::snprintf(text, sizeof text,
                "CtrlBit=%d,LockTime=30,ReconnTime=%d,ReconnTimes=%d,file_path=%s, \t\t\twav_file=%s, "
                "sch_alaSndLen=%d, sch_alaCFreq=%d, sch_recTimeLen=%d,id=1,groupSpanTime=,",
                ctrl, reconnTime, reconnTimes, filePath.c_str(), wavFile.c_str(), sirenLen, snapshots, recordLen);
  return text;
}

class SettingsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(records_.Made());
    folder_ = records_.Folder();
    // The count is a global that outlives each fixture, so it is put back to 4 before every test
    // here.
    g_paneCount = 4;
  }

  // Saving again under the same key replaces the record, which lets the table tests store one case
  // after another. A failed ASSERT leaves only this helper, so the key is printed to show which
  // save went wrong.
  void Store(const char* key, const std::string& value) {
    ASSERT_EQ(CPublicSet::SaveToDb(key, value.c_str(), DeviceParamPath()), 1) << key;
  }

  RecordFolder records_;
  // Bound to the folder inside records_, so it must be declared after that member.
  const TempDir& dir_ = records_.Dir();
  std::string folder_;
};

// Record "1" alone decides whether loading succeeds: a stored "reserve1" doesn't make up for it.
TEST_F(SettingsRecordTest, WithoutRecordOneStartUpStops) {
  EXPECT_FALSE(LoadSystemSettings());
  Store("reserve1", "reserve1=9,");
  EXPECT_FALSE(LoadSystemSettings());
}

TEST_F(SettingsRecordTest, FieldsAreClampedAsLoaded) {
  // The rows show these rules. ReconnTime is raised to at least 2. ReconnTimes keeps 0 but lifts 1
  // to 4 up to 5. Siren length stays within 20 to 60, snapshots within 1 to 3 and record length
  // within 10 to 30. The hold time is the longer of the clamped siren and record lengths: 90 and 5
  // become 60 and 10, so it is 60.
  struct Case {
    int reconnTime, reconnTimes, sirenLen, snapshots, recordLen;
    int wantReconnTime, wantReconnTimes, wantSiren, wantSnapshots, wantRecord, wantHold;
  } cases[] = {
      {2, 3, 90, 0, 5, /**/ 2, 5, 60, 1, 10, 60},
      {1, 0, 20, 3, 30, /**/ 2, 0, 20, 3, 30, 30},
      {17, 4, 19, 4, 31, /**/ 17, 5, 20, 3, 30, 30},
      {0, 1, 45, 2, 12, /**/ 2, 5, 45, 2, 12, 45},
      {3, 5, 60, 1, 10, /**/ 3, 5, 60, 1, 10, 60},
  };
  for (const Case& c : cases) {
    Store("1", SettingsRecord(0x4A, c.reconnTime, c.reconnTimes, "", "", c.sirenLen, c.snapshots, c.recordLen));
    ASSERT_TRUE(LoadSystemSettings());
    const SystemSettings& s = g_settings;
    EXPECT_EQ(s.ReconnTime, c.wantReconnTime) << c.reconnTime;
    EXPECT_EQ(s.ReconnTimes, c.wantReconnTimes) << c.reconnTimes;
    EXPECT_EQ(s.sch_alaSndLen, c.wantSiren);
    EXPECT_EQ(s.sch_alaCFreq, c.wantSnapshots);
    EXPECT_EQ(s.sch_recTimeLen, c.wantRecord);
    EXPECT_EQ(g_alarmHoldTime, c.wantHold);
    EXPECT_EQ(s.CtrlBit, 0x4A);
    EXPECT_EQ(s.LockTime, 30);
    EXPECT_EQ(s.FlipTime, 0);       // not in the record: absent reads 0
    EXPECT_EQ(s.groupSpanTime, 1);  // empty reads 0, clamped to 1
    EXPECT_STREQ(s.dataFolder, folder_.c_str());
  }
}

TEST_F(SettingsRecordTest, WindowCountComesFromReserveOne) {
  // Counts between layouts go up to the next one: 5 gives 6 and 37 gives 64. Only the low byte
  // counts, so 265 (0x109) gives 9, while 200 and 0 end at 4. g_reserve1 keeps the whole stored
  // number in each case.
  struct Case {
    const char* stored;
    int wantCount;
    uint32_t wantReserve;
  } cases[] = {
      {"reserve1=5,", 6, 5},      {"reserve1=200,", 4, 200},  {"reserve1=265,", 9, 265},
      {"reserve1=64,", 64, 64},   {"reserve1=37,", 64, 37},   {"reserve1=0,", 4, 0},
      {"reserve1=16,", 16, 16},   {nullptr, 4, 0},
  };
  Store("1", SettingsRecord(10, 2, 5, "", "", 20, 1, 10));
  for (const Case& c : cases) {
    // Preset again for each case, so a count left by the case before can't pass for this one's
    // result.
    g_paneCount = 4;
    if (c.stored) {
      Store("reserve1", c.stored);
    } else {
      // Removes what the case before stored; otherwise its 16 would be loaded again. With no
      // record, g_reserve1 must fall back to 0.
      CPublicSet::DelValueIndex("reserve1", DeviceParamPath(), -1);
    }
    ASSERT_TRUE(LoadSystemSettings());
    EXPECT_EQ(g_paneCount, c.wantCount) << (c.stored ? c.stored : "no record");
    EXPECT_EQ(g_reserve1, c.wantReserve);
  }
}

TEST_F(SettingsRecordTest, TextFieldsKeepOnlyWhatFitsAndExists) {
  const std::string siren = dir_.File("siren.wav");
  // Four bytes are enough: the sound file has to exist, but its content is not checked on loading.
  ASSERT_TRUE(WriteFileBytes(siren, "RIFF"));
  const std::string storage = dir_.File("store\\cam");
  // 255 characters is the longest text kept. At 256 the field comes out empty rather than cut. The
  // two paths differ in one rule: a missing sound file is dropped, while a storage folder that
  // doesn't exist yet is kept.
  struct Case {
    std::string filePath, wavFile;
    std::string wantPath, wantWav;
  } cases[] = {
      {storage, siren, storage, siren},
      {"", dir_.File("missing.wav"), "", ""},
      {std::string(256, 'x'), "", "", ""},
      {"", std::string(256, 'y'), "", ""},
      {std::string(255, 'x'), "", std::string(255, 'x'), ""},
  };
  for (const Case& c : cases) {
    Store("1", SettingsRecord(10, 2, 5, c.filePath, c.wavFile, 20, 1, 10));
    ASSERT_TRUE(LoadSystemSettings());
    EXPECT_EQ(std::string(g_settings.file_path), c.wantPath);
    EXPECT_EQ(std::string(g_settings.wav_file), c.wantWav);
  }
  // A storage folder with separators gets its missing levels made.
  const DWORD attributes = GetFileAttributesA(storage.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

class IniFileTest : public ::testing::Test {
 protected:
  // The INI values are globals, so they are reset on both sides of a test: neither earlier tests
  // nor later ones share its values.
  void SetUp() override { ResetIniSettings(); }
  void TearDown() override { ResetIniSettings(); }
  // Each call overwrites the same file. EXPECT is used because an ASSERT can't return from a
  // function that gives back a value.
  std::string Write(const std::string& text) {
    const std::string path = dir_.File("Wardvue.ini");
    EXPECT_TRUE(WriteFileBytes(path, text));
    return path;
  }
  TempDir dir_;
};

TEST_F(IniFileTest, KeysReadWithTheirRangesAndDefaults) {
  // Out-of-range numbers are not all treated alike. RecordPeriod is held to 30 to 720 and QVGA=25
  // drops to 20, but VGA=-5 takes its default of 2, while VGA=0 is accepted as it is. EnableAuthen
  // accepts " y " with its spaces, but not "yes".
  struct Case {
    const char* text;
    int recordPeriod, fpsVga, fpsQvga, lockMinutes, cruiseSpan, serverPort;
    bool enableAuthen;
  } cases[] = {
      // Absent keys take their own defaults, which differ from the missing-file values.
      {"", 60, 2, 4, 1, 2, 0, false},
      {"[Misc]\nRecordPeriod=10\n", 30, 2, 4, 1, 2, 0, false},
      {"[Misc]\nRecordPeriod = 1000 \n", 720, 2, 4, 1, 2, 0, false},
      {"[AutoAuthen]\nEnableAuthen= y \nLockTime=0\n", 60, 2, 4, 1, 2, 0, true},
      {"[AutoAuthen]\nEnableAuthen=yes\nLockTime=15\n", 60, 2, 4, 15, 2, 0, false},
      // The whole key: QVGA's line never answers for VGA.
      {"[MjpegOptions]\nQVGA=4\nVGA=8\n", 60, 8, 4, 1, 2, 0, false},
      {"[MjpegOptions]\nVGA=0\nQVGA=25\n", 60, 0, 20, 1, 2, 0, false},
      {"[MjpegOptions]\nVGA=-5\n", 60, 2, 4, 1, 2, 0, false},
      // The whole section: [MjpegOptionsOld] is another section.
      {"[MjpegOptionsOld]\nVGA=9\n[MjpegOptions]\nQVGA=3\n", 60, 2, 3, 1, 2, 0, false},
      // A key line holding "//" is a comment; a key of the next section is not this one's.
      {"[CruiseControl]\nPrePointCruiseTimeSpan=9 // seconds\n[SERVER]\nserverport=-3\n", 60, 2, 4, 1, 2, 0, false},
      {"[CruiseControl]\n  PrePointCruiseTimeSpan=9\n[SERVER]\nserverport=8000\n", 60, 2, 4, 1, 9, 8000, false},
      {"[CruiseControl]\n[Misc]\nPrePointCruiseTimeSpan=9\n", 60, 2, 4, 1, 2, 0, false},
  };
  for (const Case& c : cases) {
    // There is no reset between cases: a load must set absent keys to their defaults itself, or
    // the 720 of one case would show up in the next.
    LoadIniSettings(Write(c.text).c_str());
    EXPECT_EQ(g_recordPeriod, c.recordPeriod) << c.text;
    EXPECT_EQ(g_fpsVga, c.fpsVga) << c.text;
    EXPECT_EQ(g_fpsQvga, c.fpsQvga) << c.text;
    EXPECT_EQ(g_lockMinutes, c.lockMinutes) << c.text;
    EXPECT_EQ(g_cruiseSpan, c.cruiseSpan) << c.text;
    EXPECT_EQ(g_serverPort, c.serverPort) << c.text;
    EXPECT_EQ(g_enableAuthen, c.enableAuthen) << c.text;
  }
}

TEST_F(IniFileTest, WithoutTheFileEveryValueKeepsItsStartValue) {
  LoadIniSettings(dir_.File("none.ini").c_str());  // what LoadIniSettings would give an empty file
  EXPECT_EQ(g_lockMinutes, 1);
  ResetIniSettings();  // what start-up keeps when there is no file
  EXPECT_EQ(g_lockMinutes, 30);
  EXPECT_EQ(g_cruiseSpan, 5);
  unsigned char bytes[4];
  MjpegOptionBytes(bytes);
  // The explicit length 4 keeps the final zero byte in the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), std::string("\x02\x04\x06\x00", 4));
}

TEST_F(IniFileTest, ServerAddressLongerThanItsFieldCountsAsAbsent) {
  LoadIniSettings(Write("[SERVER]\nCanTranslate=1\nserverip=relay.example.test\n").c_str());
  EXPECT_TRUE(g_canTranslate);
  EXPECT_STREQ(g_serverIp, "relay.example.test");
  // 31 characters is already too long. The result must be empty, neither a cut address nor the one
  // loaded just before.
  LoadIniSettings(Write("[SERVER]\nserverip=" + std::string(31, 'a') + "\n").c_str());
  EXPECT_STREQ(g_serverIp, "");
}

TEST_F(IniFileTest, ReadingNeverRewritesTheFile) {
  // Mixed line ends and a missing final newline make any rewrite visible, since a saved file comes
  // out with uniform CR LF ends.
  const std::string text = "[AutoAuthen]\nEnableAuthen=1\n\n[Misc]\r\nRecordPeriod=45";
  const std::string path = Write(text);
  FILETIME before = {}, after = {};
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  GetFileTime(file, nullptr, nullptr, &before);
  CloseHandle(file);
  // Lets the clock move on, so that a rewrite would get a different write time even if it put back
  // the same bytes.
  Sleep(20);
  LoadIniSettings(path.c_str());
  EXPECT_EQ(g_recordPeriod, 45);
  EXPECT_EQ(ReadFileBytes(path), text);
  file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  GetFileTime(file, nullptr, nullptr, &after);
  CloseHandle(file);
  EXPECT_EQ(CompareFileTime(&before, &after), 0);
}

TEST_F(IniFileTest, AChangedFileIsWrittenBackWhole) {
  const std::string path = Write("[A]\nx=1\n\n[B]\ny=2\n");
  {
    // No save call is made. The file is read only after the object has gone out of scope, when its
    // changes must be on disk.
    CIniFile ini(true);
    ASSERT_TRUE(ini.Open(path.c_str()));
    ini.SetValue("A", "x", "1");  // the same line: no change
    ini.SetValue("A", "z", "3");
    ini.SetValue("B", "y", "5");
    ini.SetValue("C", "w", "");
  }
  // The new key z goes after the last key of its section, before the blank line. The unknown
  // section C is added at the end, an empty value still gets its "w=" line, and all line ends
  // become CR LF.
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=5\r\n[C]\r\nw=\r\n");
  EXPECT_EQ(GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
  {
    // Opened with false, the object accepts SetValue, but the file stays as it was.
    CIniFile readOnly(false);
    ASSERT_TRUE(readOnly.Open(path.c_str()));
    readOnly.SetValue("A", "x", "9");
  }
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=5\r\n[C]\r\nw=\r\n");
}

}  // namespace
