// wardvue_devices_bench [folder [devices [days [files per day]]]] [--delete]
// Makes (once) <folder> with device folders of back-dated ".avi" files (make_record_tree.py
// makes a large tree far faster, outside Wine), then times CRecordIndex::Load, one oldest-day
// walk and a bare FindFirstFileEx walk of the same tree; with --delete the walk's files are
// deleted too, as one deleter run does (the tree loses its oldest day). Then one record
// supervisor pass over 64 playing windows with 50 record schedules of 100 periods and 8 names
// per "planrec", beside the same comparisons over plain arrays.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "devices/storage/COldestDayDeleter.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/storage/CRecordSupervisor.h"
#include "devices/schedules/CSchTime.h"
#include "devices/list/ClientFlags.h"
#include "devices/storage/RecordFileDays.h"
#include "panelkit/records/CPublicSet.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writes empty files whose last-written times step back from now, one day per day index and one
// hour per file index. Only the parent of root is created besides root itself, so deeper missing
// levels make the creations fail.
void MakeTree(const std::string& root, int devices, int days, int perDay) {
  CreateDirectoryA(root.substr(0, root.rfind('\\')).c_str(), nullptr);
  CreateDirectoryA(root.c_str(), nullptr);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  for (int d = 0; d < devices; ++d) {
    const std::string folder = root + "\\dev" + std::to_string(d);
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int day = 0; day < days; ++day) {
      for (int f = 0; f < perDay; ++f) {
        const std::string path = folder + "\\" + std::to_string(day) + "_" + std::to_string(f) + ".avi";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        ULARGE_INTEGER t;
        t.LowPart = now.dwLowDateTime;
        t.HighPart = now.dwHighDateTime;
        // FILETIME counts ticks of 100 ns, hence the factor 10000000. Day 2, file 3 lies 2 * 86400
        // + 3 * 3600 = 183600 seconds back. Counted from now and not from midnight, the files of
        // one day index can fall on two calendar days.
        t.QuadPart -= (static_cast<ULONGLONG>(day) * 86400 + f * 3600ULL) * 10000000ULL;
        FILETIME written = {t.LowPart, t.HighPart};
        SetFileTime(file, nullptr, nullptr, &written);
        CloseHandle(file);
      }
    }
  }
}

// Counts files recursively and does nothing else, as the floor the index load and the oldest-day
// walk are measured against. A folder that cannot be opened counts as 0.
size_t BareWalk(const std::string& folder) {
  size_t files = 0;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileExA((folder + "\\*.*").c_str(), FindExInfoBasic, &entry,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Without this test the walk would descend into the folder itself and its parent without
      // end.
      if (std::string(entry.cFileName) != "." && std::string(entry.cFileName) != "..")
        files += BareWalk(folder + "\\" + entry.cFileName);
    } else {
      ++files;
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return files;
}

// A host of fixed answers: every window plays and has a device, and nothing records. planrecs must
// hold an entry for each window index asked for, as GetWindow does not check.
class BenchHost : public IRecordSupervisorHost {
 public:
  std::vector<CString> planrecs;
  int posted = 0;
  bool GetWindow(int index, SupervisedWindow& window) override {
    window.pane = this;
    window.playing = window.hasDevice = true;
    window.channel = index;
    window.planrec = planrecs[index];
    return true;
  }
  bool ModuleRecordingStopped(std::uint32_t) override { return false; }
  bool ScheduleRecordOn(int) override { return false; }
  bool ManualRecordOn(int) override { return false; }
  // 23:59:00 is second 86340, outside the periods that SupervisorBench makes, so a pass has to
  // look through them without a hit.
  int SecondOfDay() override { return 23 * 3600 + 59 * 60; }
  CString StorageFolder() override { return "C:\\"; }
  CString ProgramFolder() override { return "C:\\"; }
  bool LoopRecording() override { return false; }
  void CheckStorage(CString&, double& freeMB) override { freeMB = 5000; }
  void PostScheduleRecord(void*, int) override { ++posted; }
  void PostStopRecord(void*) override {}
};

void SupervisorBench() {
  CPublicSet::g_pSchSet = g_scheduleTables;
  std::vector<std::string> names;
  std::vector<std::vector<CSchTime>> plain(50);
  for (int s = 0; s < 50; ++s) {
    // All numbers have ten digits, so no name is the beginning of another and a text search cannot
    // match the wrong one.
    names.push_back("record" + std::to_string(1000000000 + s));
    for (int p = 0; p < 100; ++p) {
      CSchTime period;
      // p = 7 gives 1:20 to 1:25; the last, p = 99, gives 19:40 to 19:45.
      period.SetTimes(p / 5, (p % 5) * 10, 0, p / 5, (p % 5) * 10 + 5, 0);  // none covers 23:59
      CPublicSet::InsertSchData(names.back().c_str(), period.AsDouble(), 0);
      plain[s].push_back(period);
    }
  }
  BenchHost host;
  for (int w = 0; w < 64; ++w) {
    std::string planrec;
    // Window 10 gets entries 10, 16 and so on to 46, then 52 % 50 = 2. The steps of 6 reach at
    // most 42, so the eight names of a window differ. The ':' ends each name, as the search below
    // expects.
    for (int k = 0; k < 8; ++k) planrec += names[(w + k * 6) % 50] + ":";
    host.planrecs.push_back(planrec.c_str());
  }
  CRecordIndex index;
  COldestDayDeleter deleter;
  CRecordSupervisor supervisor(host, index, deleter);
  const int rounds = 20;
  auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) supervisor.RunPass();
  const double pass = Ms(start) / rounds;

  // The bare work: 64 state questions and the same comparisons over plain arrays.
  start = Clock::now();
  // volatile keeps the compiler from dropping loops whose result is not used otherwise.
  volatile int found = 0;
  for (int i = 0; i < rounds; ++i) {
    for (int w = 0; w < 64; ++w) {
      SupervisedWindow window;
      host.GetWindow(w, window);
      found += host.ModuleRecordingStopped(0x10000 + w);
      for (int s = 0; s < 50; ++s) {
        if (window.planrec.Find((names[s] + ":").c_str()) < 0) continue;
        for (const CSchTime& period : plain[s])
          if (period.StartSecondOfDay() <= host.SecondOfDay() && period.EndSecondOfDay() >= host.SecondOfDay()) ++found;
      }
    }
  }
  const double bare = Ms(start) / rounds;
  std::printf("supervisor pass: %.3f ms; bare comparisons: %.3f ms; ratio %.2f\n", pass, bare, pass / bare);
}

}  // namespace

int main(int argc, char** argv) {
  // The switch counts only as the last argument; taking it off argc keeps the numbered arguments
  // in place.
  const bool deleteOldest = argc > 1 && std::string(argv[argc - 1]) == "--delete";
  if (deleteOldest) --argc;
  const std::string root = argc > 1 ? argv[1] : "C:\\wardvue-bench\\Record";
  const int devices = argc > 2 ? std::atoi(argv[2]) : 16;
  const int days = argc > 3 ? std::atoi(argv[3]) : 365;
  const int perDay = argc > 4 ? std::atoi(argv[4]) : 24;
  // An existing folder is measured as it is, and the three counts are then ignored.
  if (GetFileAttributesA(root.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const auto start = Clock::now();
    MakeTree(root, devices, days, perDay);
    std::printf("made %d files in %.0f ms\n", devices * days * perDay, Ms(start));
  }
  auto start = Clock::now();
  const size_t files = BareWalk(root);
  const double walk = Ms(start);
  CRecordIndex index;
  start = Clock::now();
  index.Load(root.c_str());
  const double load = Ms(start);
  start = Clock::now();
  // The list is gathered and timed apart from the deleting, so both parts can be added to the time
  // of a whole deleter run.
  const std::vector<std::string> oldestFiles = COldestDayDeleter::OldestDayFiles(root, LocalToday());
  const size_t oldest = oldestFiles.size();
  const double deleter = Ms(start);
  std::printf("bare walk: %zu files, %.1f ms\nindex load: %zu days, %.1f ms (%.2fx)\n"
              "oldest-day walk: %zu files, %.1f ms (%.2fx)\n",
              files, walk, index.Days().size(), load, load / walk, oldest, deleter, deleter / walk);
  if (deleteOldest) {
    start = Clock::now();
    // Removes real files from whatever folder was named, so --delete belongs on a bench tree only.
    const int deleted = COldestDayDeleter::DeleteFiles(oldestFiles);
    const double removal = Ms(start);
    std::printf("deleting them: %d files, %.1f ms; deleter run %.1f ms (%.2fx of the walk)\n", deleted, removal,
                deleter + removal, (deleter + removal) / walk);
  }
  SupervisorBench();
  return 0;
}
