// wardvue_alarm_log_bench [records per device]
// Writes an AlarmLog.db of two devices (12,000 records each by default, dated today from
// midnight on) in a temporary data folder, then times the alarm log viewer's today query and its
// whole-day query, each with the list filled, beside a bare read of the same device's records
// through the record store.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/CAlarmLogDialog.h"
#include "mfc/core/CMapStringToOb.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "records/AlarmLogQueries.h"
#include "wall/alarms/AlarmLogLine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Adds count records for one device to the store and writes the file once, after the last of them.
// False as soon as a step fails.
bool Fill(const char* device, int count) {
  CMyAdoFile store(CPublicSet::m_pdbMutex);
  if (!store.ReadOutFile(catalogue::AlarmLogPath(), device, 0)) return false;
  SYSTEMTIME today;
  GetLocalTime(&today);
  for (int i = 0; i < count; ++i) {
    SYSTEMTIME at = today;
    // Spreads the records evenly over the day: with 12,000 of them, record 1 falls on 00:00:07 and
    // the last on 23:59:51.
    const int second = i * 86399 / count;
    at.wHour = static_cast<WORD>(second / 3600);
    at.wMinute = static_cast<WORD>(second / 60 % 60);
    at.wSecond = static_cast<WORD>(second % 60);
    // The type cycles through 1, 2 and 3, and each odd record names a snapshot, so the list gets
    // varied cells to fill.
    if (!store.SaveLog(device, BuildAlarmLogLine(device, at, 1 + i % 3, 0, "", i % 2 ? "s.jpg" : "", "")))
      return false;
  }
  return store.SaveToFile(catalogue::AlarmLogPath()) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 12000;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id keeps two runs at the same time out of each other's folder.
  const std::string folder = std::string(temp) + "wardvue-alarm-bench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\Msg_db").c_str(), nullptr);
  DB_HMUTEX locks;
  CPublicSet::Init(folder.c_str());
  // Fill and the reads below work with this lock object, so it has to be set before them.
  CPublicSet::m_pdbMutex = &locks;
  if (!Fill("gate", count) || !Fill("door", count)) {
    std::printf("could not write the log\n");
    return 1;
  }
  InitCommonControls();
  // Without WS_VISIBLE the list stays hidden, so the timings hold the cost of inserting rows but
  // not of painting them.
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", LVS_REPORT, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
  CListCtrl control;
  control.Attach(list);
  for (int col = 0; col < 6; ++col) control.InsertColumn(col, "", LVCFMT_LEFT, 60);

  // The baseline: reads the records of "gate" without building rows or touching a list. The count
  // is taken before the records are freed.
  const auto bare = [] {
    CMapStringToOb map;
    CPublicSet::GetAllValue(&map, catalogue::AlarmLogPath(), "gate", 0);
    const int n = map.GetCount();
    CMyAdoFile::FreeMapRecords(&map);
    return n;
  };
  // The viewer's own path, query and FillList together, so both fall inside the measured time.
  const auto listed = [&](const catalogue::AlarmWindow& window) {
    const std::vector<catalogue::AlarmRow> rows = catalogue::QueryAlarms("gate", window);
    catalogue::CAlarmLogDialog::FillList(control, rows);
    return static_cast<int>(rows.size());
  };
  catalogue::AlarmWindow wholeDay = catalogue::TodayWindow(CTime::GetCurrentTime());
  // Moves only the start, back to midnight of the day the window ends on.
  wholeDay.start = CTime(wholeDay.end.GetYear(), wholeDay.end.GetMonth(), wholeDay.end.GetDay(), 0, 0, 0);
  const catalogue::AlarmWindow today = catalogue::TodayWindow(CTime::GetCurrentTime());
  // The first round may carry one-time costs such as a cold file cache; the later ones show the
  // steady state.
  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    const int read = bare();
    const double bareMs = Ms(start);
    start = Clock::now();
    const int todayRows = listed(today);
    const double todayMs = Ms(start);
    start = Clock::now();
    const int dayRows = listed(wholeDay);
    const double dayMs = Ms(start);
    std::printf("round %d: bare read %d records %.0f ms; today query %d rows listed %.0f ms (%.2fx); "
                "whole-day query %d rows listed %.0f ms (%.2fx)\n",
                round + 1, read, bareMs, todayRows, todayMs, todayMs / bareMs, dayRows, dayMs, dayMs / bareMs);
  }
  // Detaching first leaves control without a handle to a destroyed window.
  control.Detach();
  DestroyWindow(list);
  // locks lives on main's stack, so the static pointer is cleared before it goes.
  CPublicSet::m_pdbMutex = nullptr;
  DeleteFileA((folder + "\\Msg_db\\AlarmLog.db").c_str());
  DeleteFileA((folder + "\\Msg_db\\AlarmCache.db").c_str());
  // RemoveDirectory takes only empty folders: files first, then the inner folder, then the outer
  // one.
  RemoveDirectoryA((folder + "\\Msg_db").c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}
