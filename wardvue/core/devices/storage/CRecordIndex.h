#pragma once
// The days on which record files (".avi", ".asf") exist under the record folder, one entry a
// day (its local midnight), for loop recording: when the storage runs full the oldest day is
// taken off and its files deleted. Start-up builds it once the main window shows; the settings
// dialog rebuilds it when the storage folder changes; a recording that ends adds today.
// Every member may be called from any thread.
#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class CRecordIndex {
 public:
  CRecordIndex();
  ~CRecordIndex();
  CRecordIndex(const CRecordIndex&) = delete;
  CRecordIndex& operator=(const CRecordIndex&) = delete;

  // Builds the index from the record folder ("<storage>\Record" or "<program>Record"): one
  // folder per device, the record files directly inside each. The scan runs without the lock;
  // the new folders and days are then put in place of the old ones in one step.
  void Load(const char* recordFolder);
  // Load on a worker of the index's own, so the caller goes on at once: a year of recordings
  // takes seconds to scan, too long for the UI thread. A load started before is waited for
  // first; the destructor waits too. Called from one thread (the UI's).
  void StartLoad(const char* recordFolder);
  // Waits for a load started by StartLoad to end.
  void WaitLoaded();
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
  // Scans the folder and puts its days in place; the caller has counted the load in loading_.
  void ScanCounted(const char* recordFolder);

  mutable CRITICAL_SECTION lock_;
  std::vector<std::string> folders_;
  std::vector<std::int64_t> days_;
  // Loads scanning now, and the days added meanwhile (the scan may have missed them).
  int loading_ = 0;
  std::vector<std::int64_t> addedWhileLoading_;
  std::thread loader_;
};

extern CRecordIndex g_recordIndex;
