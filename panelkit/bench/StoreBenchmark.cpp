// Times the record store on a catalogue of 130 devices and on alarm logs of 3000 to 12000
// lines: loading, changing one record and saving, through the client's front end. Prints one
// line per measurement (median of several runs). Not a test: run it by hand under Wine.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"

namespace {

// Milliseconds since an arbitrary start, so just differences mean anything. At a frequency of
// 10,000,000 per second, 25,000 counts come to 2.5 ms.
double Now() {
  // Asked for once, on the first call, as the frequency stays fixed while the system runs.
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Median milliseconds of runs calls of work (setup, untimed, before each).
double Median(int runs, const std::function<void()>& setup, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    // Runs before the clock is read, so its cost stays out of the measurement. An empty function,
    // as made from nullptr, is skipped.
    if (setup) setup();
    const double start = Now();
    work();
    times.push_back(Now() - start);
  }
  std::sort(times.begin(), times.end());
  // With 9 runs this is index 4, the fifth smallest; an even number of runs gives the upper of the
  // two middle times. runs must be at least 1, or there is no element to return.
  return times[times.size() / 2];
}

// A device record in the field form the store edits: name=value with a comma after each value, the
// last one included. UpdateSetValue looks for that closing comma. The last number of the address
// stays within 1 to 250, so device 42 gets 43.
std::string DeviceValue(int i) {
  char value[512];
  std::snprintf(value, sizeof value,
                "dev_series=66,dev_alias=cam%03d,ip_domain=192.168.1.%d,\t\t\t\tport=80,account=admin,"
                "passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,video_para=,"
                "group=,planrec=,alarmtime=,",
                i, i % 250 + 1);
  return value;
}

// One alarm line whose date and time follow from i, each part wrapped into its valid range: i =
// 3700 gives day 5 and 01:01:40.
std::string AlarmLine(int device, int i) {
  char line[512];
  std::snprintf(line, sizeof line,
                "dev_alias=cam%03d,date_time=2026-12-%02d %02d:%02d:%02d,alarm_type=1,\t\t\t\t\t"
                "proce_type=2,logDoc=,capDoc=20261216_101010.jpg;,recDoc=20261216_101010.avi,",
                device, i % 28 + 1, i / 3600 % 24, i / 60 % 60, i % 60);
  return line;
}

// The last column spreads the time over the records: 2.60 ms for 130 records is 20 us each. Zero
// records print 0.0 instead of dividing by zero.
void Report(const char* what, int records, double ms) {
  std::printf("%-52s %6d records %9.2f ms %8.2f us/record\n", what, records, ms,
              records ? ms * 1000.0 / records : 0.0);
}

}  // namespace

int main() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id keeps two benchmarks running at once out of each other's files.
  const std::string folder = std::string(temp) + "panelkit_bench_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\Msg_db").c_str(), nullptr);
  CPublicSet::Init(folder.c_str());
  DB_HMUTEX locks;
  // The static calls of CPublicSet get the same locks as the stores made here. The pointer is
  // cleared at the end because locks is a local of main.
  CPublicSet::m_pdbMutex = &locks;
  const std::string device = folder + "\\Msg_db\\device.db";
  const std::string log = folder + "\\Msg_db\\AlarmLog.db";
  constexpr int kRuns = 9;

  // --- device.db with 130 devices ----------------------------------------------------------
  {
    CMyAdoFile store(&locks);
    // Adding 1000 and dropping the first digit pads the number to three places: 42 becomes 1042,
    // then cam042.
    for (int i = 0; i < 130; ++i) store.SaveFileData(("cam" + std::to_string(1000 + i).substr(1)).c_str(), DeviceValue(i).c_str());
    store.SaveToFile(device.c_str());
  }
  Report("device.db: load all values (GetAllValue)", 130, Median(kRuns, nullptr, [&] {
           CStringArray values;
           CPublicSet::GetAllValue(&values, device.c_str(), nullptr);
         }));
  Report("device.db: change one field (UpdateSetValue)", 130, Median(kRuns, nullptr, [&] {
           // The counter outlives a single run, so each run writes another value than the run
           // before and the record really changes.
           static int n = 0;
           CPublicSet::UpdateSetValue("cam042", "tel", std::to_string(++n % 200).c_str(),
                                      device.c_str(), 0);
         }));
  Report("device.db: replace one record (SaveToDb)", 130, Median(kRuns, nullptr, [&] {
           CPublicSet::SaveToDb("cam042", DeviceValue(42).c_str(), device.c_str());
         }));
  // One load and one save around all 130 edits, to compare with the single-field measurement,
  // which goes through CPublicSet for one edit.
  Report("device.db: load, change 130 fields, save (one store)", 130, Median(kRuns, nullptr, [&] {
           CMyAdoFile store(&locks);
           store.ReadOutFile(device.c_str(), nullptr, 0);
           for (int i = 0; i < 130; ++i) {
             store.UpdateSetValue(("cam" + std::to_string(1000 + i).substr(1)).c_str(), "tel", "7", nullptr, 0);
           }
           store.SaveToFile(device.c_str());
         }));

  // --- alarm logs: 12 devices, lines spread evenly ------------------------------------------
  for (const int lines : {3000, 6000, 12000}) {
    // Builds the log anew. The old file has to go first, because saving an alarm log keeps the
    // lines already in it. Lines go to 12 devices in turn, so 3000 lines give each of them 250.
    const auto fill = [&] {
      DeleteFileA(log.c_str());
      CMyAdoFile store(&locks);
      for (int i = 0; i < lines; ++i) store.SaveLog(("cam" + std::to_string(1000 + i % 12).substr(1)).c_str(), AlarmLine(i % 12, i).c_str());
      store.SaveToFile(log.c_str());
    };
    fill();
    char label[80];
    std::snprintf(label, sizeof label, "AlarmLog %5d: add 1 line (InsertDbMap)", lines);
    // There is no setup here, so each run starts from the log the run before left behind.
    Report(label, lines, Median(kRuns, nullptr, [&] {
             CStringArray one;
             one.Add(AlarmLine(3, 99999).c_str());
             CPublicSet::InsertDbMap(&one, log.c_str());
           }));
    std::snprintf(label, sizeof label, "AlarmLog %5d: add 50 lines in one batch", lines);
    Report(label, lines, Median(kRuns, nullptr, [&] {
             CStringArray batch;
             for (int i = 0; i < 50; ++i) batch.Add(AlarmLine(i % 12, i).c_str());
             CPublicSet::InsertDbMap(&batch, log.c_str());
           }));
    std::snprintf(label, sizeof label, "AlarmLog %5d: count one device (GetDbCount)", lines);
    Report(label, lines, Median(kRuns, nullptr, [&] { CPublicSet::GetDbCount("cam003", log.c_str()); }));
    std::snprintf(label, sizeof label, "AlarmLog %5d: one device's records (GetAllValue)", lines);
    Report(label, lines, Median(kRuns, nullptr, [&] {
             CMapStringToOb records;
             CPublicSet::GetAllValue(&records, log.c_str(), "cam003", 0);
             // The map holds plain pointers to records made for it, so they are freed by hand;
             // that cost is part of the time.
             CMyAdoFile::FreeMapRecords(&records);
           }));
    std::snprintf(label, sizeof label, "AlarmLog %5d: read one device, park rest, save", lines);
    // Saving puts the parked records ahead of those of cam000, so fill restores the same starting
    // log before each run.
    Report(label, lines, Median(kRuns, fill, [&] {
             CMyAdoFile store(&locks);
             store.ReadOutFile(log.c_str(), "cam000", 0);
             store.SaveToFile(log.c_str());
           }));
  }

  // RemoveDirectoryA takes empty folders only, so the files go first and the inner folder before
  // the outer one.
  DeleteFileA(device.c_str());
  DeleteFileA(log.c_str());
  RemoveDirectoryA((folder + "\\Msg_db").c_str());
  RemoveDirectoryA(folder.c_str());
  CPublicSet::m_pdbMutex = nullptr;
  return 0;
}
