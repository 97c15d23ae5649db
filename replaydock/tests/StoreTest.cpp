// The default record store's rules on folder trees made up in memory: file-name grammar,
// trims, order, query checks and path checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "DeviceName.h"
#include "PathConfinement.h"
#include "RecordStore.h"

using namespace replaydock;

namespace {

// A folder tree in memory: every added file brings its folders along.
class FakeFolders : public FolderLister {
 public:
  void AddFile(const std::string& path, uint64_t size = 100) {
    FolderItem item;
    item.size = size;
    // The creation time is the same for each file, so a scan can't get its time order from it.
    item.created = {2012, 5, 9, 8, 0, 0};
    Add(path, item);
  }
  void AddLink(const std::string& path) {
    FolderItem item;
    // The mark is visible in the listing itself, unlike the links made with LeadElsewhere.
    item.folder = item.reparsePoint = true;
    Add(path, item);
  }
  // A file or folder that looks plain in its listing but leads elsewhere, as a link does.
  void LeadElsewhere(const std::string& path) { elsewhere_.insert(path); }
  // Each request is logged before the lookup, so a test can prove that a folder was never opened.
  // A folder nobody added lists as empty, just as a drive without recordings does.
  std::vector<FolderItem> List(const std::string& folder) override {
    listed.push_back(folder);
    auto found = folders_.find(folder);
    return found == folders_.end() ? std::vector<FolderItem>{} : found->second;
  }
  // A marked path blocks itself and whatever lies below it. The added backslash keeps a mark on
  // "sub" from also blocking a neighbour such as "sub2".
  bool ReachedDirectly(const std::string& path) override {
    for (const std::string& link : elsewhere_) {
      if (path == link || path.rfind(link + "\\", 0) == 0) return false;
    }
    return true;
  }
  std::vector<std::string> listed;

 private:
  // Files the item under its parent, then adds the parent as a folder in the same way.
  // "M:\MediaRecord\x" puts x into "M:\MediaRecord" and then MediaRecord into "M:", where the
  // climb ends.
  void Add(const std::string& path, FolderItem item) {
    const size_t cut = path.rfind('\\');
    const std::string parent = path.substr(0, cut);
    item.name = path.substr(cut + 1);
    auto& items = folders_[parent];
    for (const FolderItem& known : items) {
      // A known name was added together with its parents, so there is nothing left to do; the
      // first item keeps its size and flags.
      if (known.name == item.name) return;
    }
    items.push_back(item);
    // Two characters are just the drive, such as "M:", which has no parent to be listed in.
    if (parent.size() > 2) {
      FolderItem folder;
      folder.folder = true;
      Add(parent, folder);
    }
  }
  std::map<std::string, std::vector<FolderItem>> folders_;
  std::set<std::string> elsewhere_;
};

// The day is fixed to the one in kDevice. By default the window is the whole day in seconds and
// type 0 lets each kind through.
RecordQuery Query(const char* device, int type = 0, int start = 0, int end = 86400) {
  RecordQuery query{};
  CopyToField(device, query.deviceName, sizeof(query.deviceName));
  query.recordType = type;
  query.year = 2012;
  query.month = 5;
  query.day = 9;
  query.windowStart = start;
  query.windowEnd = end;
  return query;
}

std::vector<std::string> Paths(const RecordScan& scan) {
  std::vector<std::string> paths;
  for (const RecordFileEntry& entry : scan.files) paths.push_back(entry.path);
  return paths;
}

// The trailing backslash lets tests append a file name directly; a test that needs the folder
// itself has to cut it off.
const std::string kDevice = "M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\";

}  // namespace

TEST(RecordFileNameTest, TakesOnlyNamesOfTheGrammar) {
  // Times are seconds since midnight, computed without a limit on minutes or seconds: 239998
  // becomes 23 * 3600 + 99 * 60 + 98 = 88838, which is more than the 86400 of a day. The first
  // letter decides the type, and at least one character must stand between it and the underscore.
  struct Case {
    const char* name;
    bool taken;
    uint32_t type;
    int32_t start;
    int32_t end;
  } cases[] = {
      {"N1_080000_090000.264", true, PB_RECORD_NORMAL, 8 * 3600, 9 * 3600},
      {"Acam_000000_235959.avi", true, PB_RECORD_ALARM, 0, 86399},
      {"x1_120000_120001.264", true, PB_RECORD_OTHER, 43200, 43201},
      {"N1_080000_090000", true, PB_RECORD_NORMAL, 8 * 3600, 9 * 3600},
      {"N_080000_090000.264", false, 0, 0, 0},   // nothing between kind and "_"
      {"N1_235959_240000.264", false, 0, 0, 0},  // 240000 is out of range
      // Minutes and seconds over 59 are taken as written, as recorders have named them.
      {"N1_239998_239999.264", true, PB_RECORD_NORMAL, 88838, 88839},
      {"N1_08000_090000.264", false, 0, 0, 0},   // five digits
      {"N1_0800000_090000.264", false, 0, 0, 0},
      {"N1_08a000_090000.264", false, 0, 0, 0},
      {"N1_080000_.264", false, 0, 0, 0},
      {"N1_080000.264", false, 0, 0, 0},
      {"N1__090000.264", false, 0, 0, 0},
      {"N", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RecordFileName name;
    ASSERT_EQ(ParseRecordFileName(c.name, &name), c.taken) << c.name;
    // A refused name has no promised output, so its fields are not compared.
    if (!c.taken) continue;
    EXPECT_EQ(name.recordType, c.type) << c.name;
    EXPECT_EQ(name.startSeconds, c.start) << c.name;
    EXPECT_EQ(name.endSeconds, c.end) << c.name;
  }
}

TEST(RecordStoreTest, TrimsTheFirstAndLastFileToTheWindow) {
  FakeFolders folders;
  folders.AddFile(kDevice + "N1_080000_090000.264");
  RecordStore store(folders);
  // The window 08:30-08:45 lies inside a file of 3600 seconds: 1800 / 3600 gives a start trim of
  // 50 percent and 2700 / 3600 an end trim of 75.
  const RecordScan scan = store.ScanRecords(Query("10.0.0.5:80-C1", 0, 8 * 3600 + 1800,
                                                  8 * 3600 + 2700));
  ASSERT_EQ(scan.files.size(), 1u);
  EXPECT_EQ(scan.startTrim, 50);
  EXPECT_EQ(scan.endTrim, 75);

  // Here the window reaches past both ends of the file. -1 says that there is no trim, which
  // differs from a trim at 0 or 100 percent.
  const RecordScan inside = store.ScanRecords(Query("10.0.0.5:80-C1", 0, 7 * 3600, 10 * 3600));
  EXPECT_EQ(inside.startTrim, -1);
  EXPECT_EQ(inside.endTrim, -1);

  // Found by fuzzing: a window that misses the file still gives percents within the file.
  RecordFileName file;
  ASSERT_TRUE(ParseRecordFileName("N1_080000_090000.264", &file));
  // The results are clamped: a window start far behind the file gives 100, and a window end before
  // it gives 0.
  EXPECT_EQ(StartTrimPercent(file, 0x7FFFFFFF), 100);
  EXPECT_EQ(EndTrimPercent(file, -5), 0);
}

TEST(RecordStoreTest, ListsFilesOfTheTypeAndWindowInTimeOrder) {
  FakeFolders folders;
  // The files are added out of time order and over two drives, among others that must not show up:
  // one that starts at 12:00 just as the window ends, one with a bad name, one of another day and
  // one of another channel.
  folders.AddFile(kDevice + "N1_100000_110000.264");
  folders.AddFile(kDevice + "sub\\A1_080000_090000.avi", 1234);
  folders.AddFile("Q:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N2_090000_100000.264");
  folders.AddFile(kDevice + "N1_120000_130000.264");
  folders.AddFile(kDevice + "bad_name.264");
  folders.AddFile("M:\\MediaRecord\\2012_05_10\\10.0.0.5-80-1\\N1_090000_100000.264");
  folders.AddFile("M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-2\\N1_090000_100000.264");
  RecordStore store(folders);

  const RecordScan all = store.ScanRecords(Query("10.0.0.5:80-C1", 0, 8 * 3600, 12 * 3600));
  // The order follows the start times 08:00, 09:00 and 10:00 across drives and subfolders, not the
  // order of the walk.
  EXPECT_EQ(Paths(all), (std::vector<std::string>{
                            kDevice + "sub\\A1_080000_090000.avi",
                            "Q:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N2_090000_100000.264",
                            kDevice + "N1_100000_110000.264"}));
  ASSERT_FALSE(all.files.empty());
  EXPECT_EQ(all.files[0].recordType, uint32_t(PB_RECORD_ALARM));
  // The size of 1234 is unlike the default of 100, so it shows that the details stay with their
  // path through the sort.
  EXPECT_EQ(all.files[0].size, 1234u);
  EXPECT_EQ(all.files[0].created.year, 2012u);

  // Type 2 selects alarm recordings, the names that begin with A.
  const RecordScan alarms = store.ScanRecords(Query("10.0.0.5:80-C1", 2, 0, 86400));
  EXPECT_EQ(Paths(alarms), (std::vector<std::string>{kDevice + "sub\\A1_080000_090000.avi"}));
}

TEST(RecordStoreTest, FindsNothingForNamesAndDatesOutsideTheGrammar) {
  FakeFolders folders;
  folders.AddFile(kDevice + "N1_080000_090000.264");
  RecordStore store(folders);
  // Each name breaks the host:port-Cn form in one place: text after the channel, a missing part, a
  // path separator, a host of dots only, a sign, or a port outside 1 to 65535.
  const char* names[] = {"10.0.0.5:80-C1x", "10.0.0.5-80-1", "10.0.0.5:80", "..:80-C1",
                         "a\\b:80-C1",       "10.0.0.5:0-C1", "10.0.0.5:65536-C1",
                         ":80-C1",           "10.0.0.5:80-C", "10.0.0.5:+80-C1", "a/b:80-C1"};
  for (const char* name : names) {
    EXPECT_TRUE(store.ScanRecords(Query(name)).files.empty()) << name;
  }
  struct Date {
    int year, month, day;
  } dates[] = {{1969, 5, 9}, {2101, 5, 9}, {2012, 0, 9}, {2012, 13, 9}, {2012, 5, 0}, {2012, 5, 32}};
  for (const Date& date : dates) {
    RecordQuery query = Query("10.0.0.5:80-C1");
    query.year = date.year;
    query.month = date.month;
    query.day = date.day;
    EXPECT_TRUE(store.ScanRecords(query).files.empty()) << date.year << "-" << date.month;
  }
  // A name that fills the whole field without its NUL is read within the field.
  RecordQuery full = Query("");
  // With all bytes set to '7' there is no terminator, so a plain C string read would run on into
  // the fields that follow.
  std::memset(full.deviceName, '7', sizeof(full.deviceName));
  EXPECT_TRUE(store.ScanRecords(full).files.empty());
  // The control: the good name still finds the file in the same store, so the empty results above
  // don't come from an empty tree.
  EXPECT_EQ(store.ScanRecords(Query("10.0.0.5:80-C1")).files.size(), 1u);
}

TEST(RecordStoreTest, WalksNoLinkNoDeeperThanEightFoldersAndCutsNoPath) {
  FakeFolders folders;
  folders.AddLink(kDevice + "linked");
  std::string deep = kDevice;
  // Level n puts its file n folders below the device folder. N1 to N8 are within reach, and N9
  // lies one folder too deep.
  for (int level = 1; level <= 9; ++level) {
    deep += "d\\";
    folders.AddFile(deep + "N" + std::to_string(level) + "_080000_090000.264");
  }
  // The name fits the grammar, so only length can rule it out: 40 characters of folder and 109 of
  // name make 149. A path cut to fit the entry would name a different file, so it must be left out
  // whole.
  const std::string longName = "N" + std::string(90, 'x') + "_080000_090000.264";
  folders.AddFile(kDevice + longName);
  RecordStore store(folders);
  const RecordScan scan = store.ScanRecords(Query("10.0.0.5:80-C1"));
  EXPECT_EQ(scan.files.size(), 8u);
  for (const std::string& path : Paths(scan)) {
    EXPECT_EQ(path.find("N9_"), std::string::npos);
    EXPECT_EQ(path.find(longName), std::string::npos);
  }
  // It is not enough that the link yields no files; its folder must not even be opened.
  for (const std::string& listed : folders.listed) {
    EXPECT_EQ(listed.find("linked"), std::string::npos);
  }
}

TEST(RecordStoreTest, NothingReachedThroughALinkWithoutMarkIsWalkedOrListed) {
  // The files stand in order of their start times, so the expected list can be built by skipping
  // entries, without a sort.
  const std::string files[] = {
      "E:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N1_070000_080000.264",
      kDevice + "N1_080000_090000.264",
      kDevice + "sub\\N1_090000_100000.264",
  };
  // The links cover each level in turn: record root, day, device folder, subfolder and the file
  // itself.
  const std::string links[] = {
      "M:\\MediaRecord", "M:\\MediaRecord\\2012_05_09", kDevice.substr(0, kDevice.size() - 1),
      kDevice + "sub", kDevice + "N1_080000_090000.264",
  };
  for (const std::string& link : links) {
    FakeFolders folders;
    for (const std::string& file : files) folders.AddFile(file);
    folders.LeadElsewhere(link);
    RecordStore store(folders);
    std::vector<std::string> expected;
    for (const std::string& file : files) {
      // The marked path and whatever lies below it drop out. With the link at "sub" the first two
      // files remain; the file on E: remains in each round.
      if (file != link && file.rfind(link + "\\", 0) != 0) expected.push_back(file);
    }
    EXPECT_EQ(Paths(store.ScanRecords(Query("10.0.0.5:80-C1"))), expected) << link;
    // The device scan adds to the same log, so the check below covers both kinds of walk.
    store.ScanDevices();
    for (const std::string& listed : folders.listed) {
      // A result of 0 from rfind with position 0 means that the listed folder begins with the
      // link.
      EXPECT_NE(listed.rfind(link, 0), 0u) << link << " was walked as " << listed;
    }
  }
}

TEST(RecordStoreTest, DeviceScanListsEachDeviceFolderOnce) {
  FakeFolders folders;
  folders.AddFile("M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264");
  folders.AddFile("M:\\MediaRecord\\2012_05_10\\10.0.0.5-80-1\\N1_080000_090000.264");
  folders.AddFile("E:\\MediaRecord\\2012_05_10\\10.0.0.5-80-1\\N1_080000_090000.264");
  folders.AddFile("M:\\MediaRecord\\2012_05_10\\cam.local-8000-12\\x");
  folders.AddFile("M:\\MediaRecord\\2012_05_10\\nodashes\\x");
  // As a device name this would take 21 + 1 + 5 + 2 + 3 = 32 characters before the NUL, and it is
  // left out, not shortened.
  folders.AddFile("M:\\MediaRecord\\2012_05_10\\" + std::string(21, 'a') + "-12345-123\\x");
  folders.AddFile("M:\\MediaRecord\\2012_05_10\\.hidden-1-1\\x");
  // Drive C: is not searched, so this well-formed device must stay unseen.
  folders.AddFile("C:\\MediaRecord\\2012_05_10\\10.0.0.9-80-1\\x");
  RecordStore store(folders);
  std::vector<std::string> names;
  for (const PlaybackDeviceEntry& entry : store.ScanDevices()) {
    EXPECT_EQ(entry.reserved, 0u);
    names.push_back(FieldText(entry.name, sizeof(entry.name)));
  }
  // Three folders over two days and two drives melt into one entry for the first device.
  EXPECT_EQ(names, (std::vector<std::string>{"10.0.0.5:80-C1", "cam.local:8000-C12"}));
}

TEST(PathConfinementTest, RequestPathsAreCheckedBeforeTheyAreMadeAbsolute) {
  // The path is a std::string because one case has a NUL inside; its explicit length of 6 keeps
  // the "b" behind it.
  struct Case {
    std::string path;
    bool accepted;
  } cases[] = {
      {"M:\\MediaRecord\\2012_05_09\\x.264", true},
      {"relative\\x.264", true},
      {"M:/MediaRecord/x.264", true},
      {"", false},
      {std::string(128, 'a'), false},
      {std::string("M:\\a\0b", 6), false},
      {"\\\\server\\share\\x.264", false},
      {"\\\\?\\M:\\MediaRecord\\x.264", false},
      {"//server/share/x.264", false},
      {"M:\\MediaRecord\\x.264:stream", false},
      {"MM:\\x.264", false},
      {"1:\\x.264", false},
      {"M:\\MediaRecord\\..\\secret.txt", false},
      {"M:\\MediaRecord\\d\\..", false},
      {"..\\x.264", false},
      {"M:\\MediaRecord\\... \\x.264", false},
      {"M:\\MediaRecord\\..a\\x.264", true},
  };
  for (const Case& c : cases) {
    // Pointer and length are passed, so the check sees the whole text and not just the part before
    // a NUL. A folder part of only dots and spaces is refused, while "..a" is an ordinary name.
    EXPECT_EQ(IsAcceptableRequestPath(c.path.data(), c.path.size()), c.accepted) << c.path;
  }
}

TEST(PathConfinementTest, OnlyPathsBelowTheRecordRootsOfDrivesDToZLieInIt) {
  // Letter case is ignored, but the root itself doesn't count as below itself, and MediaRecordX
  // shows that a shared prefix is not enough.
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"M:\\MediaRecord\\x.264", true},      {"d:\\mediarecord\\a\\b.avi", true},
      {"Z:\\MediaRecord\\x", true},           {"C:\\MediaRecord\\x.264", false},
      {"M:\\MediaRecord\\", false},           {"M:\\MediaRecord", false},
      {"M:\\MediaRecordX\\x.264", false},     {"M:\\Other\\MediaRecord\\x.264", false},
      {"\\\\.\\M:\\MediaRecord\\x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LiesInRecordRoot(c.path), c.inside) << c.path;
}
