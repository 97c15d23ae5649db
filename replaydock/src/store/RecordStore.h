#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FolderLister.h"
#include "PlaybackProtocol.h"
#include "RecordFileName.h"

namespace replaydock {

// The files a record scan found for a query, in start-time order (then path), with the
// percent of the first file that lies before the window and the percent of the last file at
// which the window ends (-1: none).
struct RecordScan {
  std::vector<RecordFileEntry> files;
  int32_t startTrim = -1;
  int32_t endTrim = -1;
};

// The default record store: the "MediaRecord" folders at the root of drives D: to Z:, with
// date folders ("2012_05_09"), device folders below them ("10.0.0.5-80-1") and record files
// in and below those ("N1_080000_090000.264").
class RecordStore {
 public:
  // Bounds of one answer, far above what a day of one device holds.
  static constexpr size_t kDeviceEntriesMax = 8192;
  static constexpr size_t kRecordEntriesMax = 16384;
  // Folders deeper than this below a device folder are not walked.
  static constexpr int kWalkDepthMax = 8;

  explicit RecordStore(FolderLister& lister) : lister_(lister) {}

  // Every device folder of every date on every drive, once per device name, in the order met.
  std::vector<PlaybackDeviceEntry> ScanDevices();
  // The files of a query's device and day that meet its type and window.
  RecordScan ScanRecords(const RecordQuery& query);

 private:
  struct Found {
    RecordFileEntry entry;
    RecordFileName name;
  };
  void CollectDevices(const std::string& folder, int depth,
                      std::vector<PlaybackDeviceEntry>* devices);
  void CollectRecords(const std::string& folder, int depth, const RecordQuery& query,
                      std::vector<Found>* found);

  FolderLister& lister_;
};

}  // namespace replaydock
