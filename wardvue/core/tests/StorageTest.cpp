// Loop recording and storage: the record index, the oldest-day deleter on back-dated files, the
// move to a storage path with room, and the record supervisor's pass over a wall of windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "devices/storage/COldestDayDeleter.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/storage/CRecordSupervisor.h"
#include "devices/schedules/CSchTime.h"
#include "devices/list/ClientFlags.h"
#include "devices/storage/RecordFileDays.h"
#include "devices/storage/StorageSpace.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"
#include "EmptyScheduleTables.h"
#include "RecordFolder.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

constexpr std::int64_t kDay = 24 * 3600;

// The local time daysAgo days back at hour:00 (the present hour when hour is negative).
FILETIME LocalDaysAgo(int daysAgo, int hour) {
  SYSTEMTIME local;
  GetLocalTime(&local);
  if (hour >= 0) {
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = local.wSecond = local.wMilliseconds = 0;
  }
  FILETIME localFile;
  SystemTimeToFileTime(&local, &localFile);
  ULARGE_INTEGER value;
  value.LowPart = localFile.dwLowDateTime;
  value.HighPart = localFile.dwHighDateTime;
  value.QuadPart -= static_cast<ULONGLONG>(daysAgo) * kDay * 10000000ULL;
  localFile.dwLowDateTime = value.LowPart;
  localFile.dwHighDateTime = value.HighPart;
  return localFile;
}

// Writes a file whose last write lies daysAgo days back at hour:00 local time.
void WriteDatedFile(const std::string& path, int daysAgo, int hour = 12) {
  ASSERT_TRUE(WriteFileBytes(path, "x")) << path;
  const FILETIME local = LocalDaysAgo(daysAgo, hour);
  FILETIME utc;
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
  CloseHandle(file);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::int64_t MidnightDaysAgo(int daysAgo) {
  const FILETIME local = LocalDaysAgo(daysAgo, -1);
  SYSTEMTIME then;
  FileTimeToSystemTime(&local, &then);
  return LocalMidnight(then.wYear * 10000 + then.wMonth * 100 + then.wDay);
}

class RecordFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* device : {"gate", "yard"}) CreateDirectoryA(Record(device).c_str(), nullptr);
    CreateDirectoryA(Record("yard\\sub").c_str(), nullptr);
  }
  std::string Record(const std::string& name = "") const { return dir_.File(name); }
  TempDir dir_;
};

TEST_F(RecordFolderTest, IndexHoldsEachDayOnceAndPopsTheOldest) {
  WriteDatedFile(Record("gate\\a.avi"), 2);
  WriteDatedFile(Record("gate\\b.AVI"), 2);
  WriteDatedFile(Record("yard\\c.asf"), 1);
  WriteDatedFile(Record("yard\\d.avi.bak"), 5);  // not a record file
  WriteDatedFile(Record("yard\\e.txt"), 6);
  WriteDatedFile(Record("top.avi"), 7);          // beside the device folders: not indexed

  CRecordIndex index;
  index.Load(Record().c_str());
  EXPECT_EQ(index.Folders().size(), 2u);
  std::vector<std::int64_t> days = index.Days();
  std::sort(days.begin(), days.end());
  EXPECT_EQ(days, (std::vector<std::int64_t>{MidnightDaysAgo(2), MidnightDaysAgo(1)}));

  index.Add(MidnightDaysAgo(1));  // present: unchanged
  index.Add(MidnightDaysAgo(3));
  EXPECT_EQ(index.Days().size(), 3u);
  EXPECT_EQ(index.PopOldest(), MidnightDaysAgo(3));
  EXPECT_EQ(index.PopOldest(), MidnightDaysAgo(2));
  index.Clear();
  EXPECT_EQ(index.PopOldest(), 0);
  EXPECT_TRUE(index.Folders().empty());
}

// Start-up loads the index on the index's own worker: the days arrive there, and a second load
// (another storage folder) waits for the first and replaces its days.
TEST_F(RecordFolderTest, ALoadOnTheIndexsWorkerGivesTheFoldersDays) {
  WriteDatedFile(Record("gate\\a.avi"), 2);
  TempDir other;
  CreateDirectoryA(other.File("dock").c_str(), nullptr);
  WriteDatedFile(other.File("dock\\b.avi"), 4);

  CRecordIndex index;
  index.StartLoad(Record().c_str());
  index.WaitLoaded();
  EXPECT_EQ(index.Days(), std::vector<std::int64_t>{MidnightDaysAgo(2)});
  index.StartLoad(Record().c_str());
  index.StartLoad(other.File("").c_str());
  index.WaitLoaded();
  EXPECT_EQ(index.Days(), std::vector<std::int64_t>{MidnightDaysAgo(4)});
}

// A recording that ends just after start-up began its load: its day stays, however late the
// worker begins to scan (the scan itself cannot see a day no file holds yet).
TEST_F(RecordFolderTest, ADayAddedJustAfterTheLoadStartsIsKept) {
  WriteDatedFile(Record("gate\\a.avi"), 2);
  CRecordIndex index;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    index.StartLoad(Record().c_str());
    index.Add(MidnightDaysAgo(6));
    index.WaitLoaded();
    std::vector<std::int64_t> days = index.Days();
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector<std::int64_t>{MidnightDaysAgo(6), MidnightDaysAgo(2)}));
  }
}

TEST(RecordFileDays, LateAndEarlyHoursOfNeighbouringDaysDiffer) {
  TempDir dir;
  WriteDatedFile(dir.File("late.avi"), 2, 23);
  WriteDatedFile(dir.File("early.avi"), 1, 1);
  WIN32_FILE_ATTRIBUTE_DATA late;
  WIN32_FILE_ATTRIBUTE_DATA early;
  ASSERT_TRUE(GetFileAttributesExA(dir.File("late.avi").c_str(), GetFileExInfoStandard, &late));
  ASSERT_TRUE(GetFileAttributesExA(dir.File("early.avi").c_str(), GetFileExInfoStandard, &early));
  EXPECT_NE(LocalDayOf(late.ftLastWriteTime), LocalDayOf(early.ftLastWriteTime));
  EXPECT_EQ(LocalMidnight(LocalDayOf(early.ftLastWriteTime)) - LocalMidnight(LocalDayOf(late.ftLastWriteTime)),
            kDay);
}

TEST_F(RecordFolderTest, DeleterTakesOneOldDayAtATimeNeverToday) {
  struct File {
    const char* name;
    int daysAgo;
  } files[] = {
      {"gate\\old1.avi", 2}, {"yard\\sub\\old2.ASF", 2}, {"yard\\old.avi.bak", 2},
      {"gate\\mid.avi", 1},  {"gate\\today.avi", 0},     {"yard\\today.asf", 0},
  };
  for (const File& f : files) WriteDatedFile(Record(f.name), f.daysAgo);

  COldestDayDeleter deleter;
  auto runOnce = [&] {
    ASSERT_TRUE(deleter.Start(Record().c_str(), 1));
    ASSERT_TRUE(deleter.Wait(20000));
  };
  runOnce();
  EXPECT_FALSE(Exists(Record("gate\\old1.avi")));
  EXPECT_FALSE(Exists(Record("yard\\sub\\old2.ASF")));
  EXPECT_TRUE(Exists(Record("yard\\old.avi.bak")));
  EXPECT_TRUE(Exists(Record("gate\\mid.avi")));
  runOnce();
  EXPECT_FALSE(Exists(Record("gate\\mid.avi")));
  runOnce();  // only today's files are left: nothing goes
  EXPECT_TRUE(Exists(Record("gate\\today.avi")));
  EXPECT_TRUE(Exists(Record("yard\\today.asf")));
  EXPECT_TRUE(Exists(Record("yard\\old.avi.bak")));

  // A switch of 0 walks without deleting; a missing folder deletes nothing.
  WriteDatedFile(Record("gate\\kept.avi"), 4);
  ASSERT_TRUE(deleter.Start(Record().c_str(), 0));
  ASSERT_TRUE(deleter.Wait(20000));
  EXPECT_TRUE(Exists(Record("gate\\kept.avi")));
  EXPECT_EQ(COldestDayDeleter::OldestDayFiles(Record("missing\\"), LocalToday()).size(), 0u);
}

// device_param.db in a temporary data folder with the storage paths file0..file10.
class StoragePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store_.Made());
    SetNoDiskSpace(false);
    SetStorageFolder("");
    free_.clear();
  }
  void TearDown() override {
    SetNoDiskSpace(false);
    SetStorageFolder("");
  }
  void SetPaths(const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
      if (paths[i].empty()) continue;
      ASSERT_EQ(CPublicSet::SaveToDb(("file" + std::to_string(i)).c_str(), paths[i].c_str(),
                                     DeviceParamPath()),
                1);
    }
  }
  static double FakeFree(const char* path) {
    const auto found = free_.find(path);
    return found == free_.end() ? -1 : found->second;
  }

  RecordFolder store_;
  static std::map<std::string, double> free_;
};

std::map<std::string, double> StoragePaths::free_;

TEST_F(StoragePaths, MovesToThePathWithRoomOrStepsOnWhenNoneHasIt) {
  const std::string longPath = "L:\\" + std::string(260, 'x');
  SetPaths({"C:\\rec\\", "U:\\unknown\\", longPath, "E:\\big\\", "F:\\full\\"});
  free_ = {{"C:\\rec\\", 900}, {"E:\\big\\", 5000}, {"F:\\full\\", 10}, {longPath, 9000}};

  CStorageSpace storage(&FakeFree);
  CString path = "C:\\rec\\";
  double freeMB = 0;
  storage.Check(path, freeMB);
  EXPECT_EQ(freeMB, 900);
  EXPECT_EQ(path.Str(), "E:\\big\\");  // the unknown drive and the too-long path are passed by
  EXPECT_EQ(StorageFolder().Str(), "E:\\big\\");
  EXPECT_FALSE(NoDiskSpace());

  free_["E:\\big\\"] = 1000;  // at most 1000 MB is no room
  path = "C:\\rec\\";
  storage.Check(path, freeMB);
  EXPECT_TRUE(NoDiskSpace());
  EXPECT_EQ(path.Str(), "U:\\unknown\\");  // the next path after C:\rec\, measured or not
  path = "F:\\full\\";
  storage.Check(path, freeMB);
  EXPECT_EQ(path.Str(), "F:\\full\\");  // the last one stays

  // An unmeasurable folder is unknown: it neither stops recording nor moves anything.
  path = "Q:\\share\\";
  storage.Check(path, freeMB);
  EXPECT_LT(freeMB, 0);
  EXPECT_FALSE(NoDiskSpace());
  EXPECT_EQ(path.Str(), "Q:\\share\\");
}

TEST(MeasureFreeMB, TheSeamAnswersForTheLongestFolderItCovers) {
  SetEnvironmentVariableA("WARDVUE_SEAM_FREE_SPACE_MIB", "C:\\rec=900|c:\\rec\\big=5000|D:\\=unknown");
  struct Case {
    const char* path;
    double want;
  } cases[] = {
      {"C:\\rec\\", 900}, {"C:\\REC\\big\\x", 5000}, {"D:\\share\\", -1}, {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MeasureFreeMB(c.path), c.want) << c.path;
  EXPECT_GT(MeasureFreeMB("C:\\windows\\"), 0);  // not covered: measured for real
  SetEnvironmentVariableA("WARDVUE_SEAM_FREE_SPACE_MIB", nullptr);
}

// A wall of windows, the view's flags and the storage answer, as the pass sees them.
class FakeHost : public IRecordSupervisorHost {
 public:
  struct Posted {
    std::string kind;
    int window;
    int seconds;
  };
  SupervisedWindow windows[kWindowCount];
  bool present[kWindowCount] = {};
  bool scheduleOn[kWindowCount] = {};
  bool manualOn[kWindowCount] = {};
  std::vector<std::uint32_t> stoppedHandles;
  std::vector<Posted> posted;
  int now = 23 * 3600;
  CString storage;
  double freeMB = 5000;
  bool loop = false;
  bool full = false;

  SupervisedWindow& Add(int i, const char* planrec) {
    present[i] = true;
    windows[i] = SupervisedWindow();
    windows[i].pane = &windows[i];
    windows[i].playing = windows[i].hasDevice = true;
    windows[i].channel = i;
    windows[i].planrec = planrec;
    windows[i].loginHandle = 0x10000 + i;
    return windows[i];
  }
  bool GetWindow(int index, SupervisedWindow& window) override {
    if (!present[index]) return false;
    window = windows[index];
    return true;
  }
  bool ModuleRecordingStopped(std::uint32_t handle) override {
    return std::find(stoppedHandles.begin(), stoppedHandles.end(), handle) != stoppedHandles.end();
  }
  bool ScheduleRecordOn(int channel) override { return scheduleOn[channel]; }
  bool ManualRecordOn(int channel) override { return manualOn[channel]; }
  int SecondOfDay() override { return now; }
  CString StorageFolder() override { return storage; }
  CString ProgramFolder() override { return "C:\\program\\"; }
  bool LoopRecording() override { return loop; }
  void CheckStorage(CString& path, double& measured) override {
    measured = freeMB;
    SetNoDiskSpace(full);
    if (full) path = "Z:\\stepped\\";
  }
  void PostScheduleRecord(void* pane, int seconds) override {
    posted.push_back({"record", Index(pane), seconds});
  }
  void PostStopRecord(void* pane) override { posted.push_back({"stop", Index(pane), 0}); }
  int Index(void* pane) const { return static_cast<int>(static_cast<SupervisedWindow*>(pane) - windows); }
  std::string Log() const {
    std::string text;
    for (const Posted& p : posted)
      text += p.kind + " " + std::to_string(p.window) + (p.kind == "record" ? " " + std::to_string(p.seconds) : "") + ";";
    return text;
  }
};

class SupervisorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSchTime night;
    night.SetTimes(22, 0, 0, 23, 59, 59);
    ASSERT_EQ(CPublicSet::InsertSchData("night", night.AsDouble(), 0), 1);
    SetNoDiskSpace(false);
  }
  void TearDown() override { SetNoDiskSpace(false); }
  EmptyScheduleTables tables_;
  FakeHost host_;
  CRecordIndex index_;
  COldestDayDeleter deleter_;
  CRecordSupervisor supervisor_{host_, index_, deleter_};
};

TEST_F(SupervisorTest, SchedulesStartsAndStopsOncePerWindowAndPass) {
  host_.Add(0, "night:");                                    // not recording: starts, 3599 left
  host_.Add(1, "night:").recording = true;                   // schedule recording already on
  host_.windows[1].recordKind = 2;
  host_.scheduleOn[1] = true;
  host_.Add(2, "nights:");                                   // no such schedule
  host_.Add(3, "night:").connectionState = 7;                // reconnecting
  host_.Add(4, "night:").recording = true;                   // manual, still wanted
  host_.windows[4].recordKind = 3;
  host_.Add(5, "night:").recording = true;                   // the module's recording failed
  host_.windows[5].recordKind = 2;
  host_.scheduleOn[5] = true;
  host_.stoppedHandles.push_back(host_.windows[5].loginHandle);
  host_.Add(6, "night:").seriesLetter = 'M';                 // M: the module is not asked
  host_.windows[6].recording = true;
  host_.stoppedHandles.push_back(host_.windows[6].loginHandle);
  host_.Add(7, "night:").playing = false;
  host_.Add(8, "night:").hasDevice = false;
  host_.Add(9, "night:").recording = true;                   // manual recording switched off
  host_.windows[9].recordKind = 3;
  host_.manualOn[9] = true;

  supervisor_.RunPass();
  EXPECT_EQ(host_.Log(), "record 0 3599;stop 5;record 6 3599;record 9 3599;");

  host_.posted.clear();
  host_.now = 12 * 3600;  // outside the period: nothing to start
  supervisor_.RunPass();
  EXPECT_EQ(host_.Log(), "stop 5;");
}

TEST_F(SupervisorTest, FullDisksStopRecordingAndLoopRecordingDeletesTheOldestDay) {
  TempDir dir;
  host_.storage = dir.Path().c_str();
  CreateDirectoryA(dir.File("Record").c_str(), nullptr);
  CreateDirectoryA(dir.File("Record\\gate").c_str(), nullptr);
  WriteDatedFile(dir.File("Record\\gate\\old.avi"), 3);
  WriteDatedFile(dir.File("Record\\gate\\new.avi"), 1);
  index_.Load(dir.File("Record").c_str());
  ASSERT_EQ(index_.Days().size(), 2u);

  host_.Add(0, "night:").recording = true;
  host_.Add(1, "night:");
  host_.full = true;
  host_.freeMB = 900;
  host_.loop = true;
  supervisor_.RunPass();  // the check finds every path full
  EXPECT_TRUE(NoDiskSpace());
  ASSERT_TRUE(deleter_.Wait(20000));
  EXPECT_FALSE(Exists(dir.File("Record\\gate\\old.avi")));  // the folder measured, not Z:
  EXPECT_TRUE(Exists(dir.File("Record\\gate\\new.avi")));
  EXPECT_EQ(index_.Days(), (std::vector<std::int64_t>{MidnightDaysAgo(1)}));

  host_.posted.clear();
  host_.loop = false;
  supervisor_.RunPass();  // no room: every recording window is stopped, none started
  EXPECT_EQ(host_.Log(), "stop 0;");

  // Loop recording off, or room above 1024 MB, or an unknown answer: nothing is deleted.
  struct Case {
    bool loop;
    double freeMB;
  } cases[] = {{false, 900}, {true, 2000}, {true, -1}};
  for (const Case& c : cases) {
    host_.loop = c.loop;
    host_.freeMB = c.freeMB;
    supervisor_.RunPass();
    ASSERT_TRUE(deleter_.Wait(20000));
    EXPECT_TRUE(Exists(dir.File("Record\\gate\\new.avi"))) << c.loop << " " << c.freeMB;
    EXPECT_EQ(index_.Days().size(), 1u);
  }
}

}  // namespace
