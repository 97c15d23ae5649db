#pragma once
// The days on which record files (".avi", ".asf") exist under the record folder, one entry a
// day (its local midnight), for loop recording: when the storage runs full the oldest day is
// taken off and its files deleted. Start-up builds it once the main window shows; the settings
// dialog rebuilds it when the storage folder changes; a recording that ends adds today.
// Every member may be called from any thread.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "thread/ThreadHandles.h"

class CRecordIndex {
 public:
  static constexpr DWORD kStopMs = 5000;

  CRecordIndex();
  // Stops the loads still scanning and waits for them up to kStopMs.
  ~CRecordIndex();
  CRecordIndex(const CRecordIndex&) = delete;
  CRecordIndex& operator=(const CRecordIndex&) = delete;

  // Builds the index from the record folder ("<storage>\Record" or "<program>Record"): one
  // folder per device, the record files directly inside each. The scan runs without the lock;
  // the new folders and days are then put in place of the old ones in one step.
  void Load(const char* recordFolder);
  // Load on a worker of the index's own, so the caller goes on at once: a year of recordings
  // takes seconds to scan, too long for the UI thread. A load started before is not waited
  // for: whichever ends, the newest load's result is the one kept. Without a thread the load
  // runs on the caller's. Called from one thread (the UI's).
  void StartLoad(const char* recordFolder);
  // Waits up to ms for the loads started by StartLoad to end; false when one still scans.
  bool WaitLoaded(DWORD ms = 60000);
  // Adds a day (a local midnight) unless present; a day added while a load scans stays.
  void Add(std::int64_t day);
  void Clear();
  void Sort();
  // Takes the oldest day off the index and returns it; 0 when the index is empty. Sorting and
  // taking are one step, so a day added meanwhile is never the one lost.
  std::int64_t PopOldest();

  std::vector<std::int64_t> Days() const;
  std::vector<std::string> Folders() const;

  // The device folders of root and the days of the record files directly in one folder.
  static void ScanFolders(const char* root, std::vector<std::string>& folders);
  static void ScanFiles(const std::string& folder, std::vector<std::int64_t>& days);

 private:
  // Scans the folder and puts its days in place unless a newer load began meanwhile; the caller
  // has counted the load in loading_ and numbered it.
  void ScanCounted(const std::string& recordFolder, std::uint64_t load);

  mutable CRITICAL_SECTION lock_;
  std::vector<std::string> folders_;
  std::vector<std::int64_t> days_;
  // Loads scanning now, and the days added meanwhile (the scan may have missed them).
  int loading_ = 0;
  std::vector<std::int64_t> addedWhileLoading_;
  std::uint64_t newestLoad_ = 0;
  std::atomic<bool> stopping_{false};
  wvthread::ThreadHandles loaders_;
};

extern CRecordIndex g_recordIndex;
