/*
 * Walks the record folders of drives D: to Z: to answer two questions: which devices have
 * recordings, and which files meet a query. Both walks go through the folder lister, turn back at
 * a folder it does not reach directly, and pass over links and names that begin with a dot. The
 * device walk goes two levels down and keeps a name once, however many dates and drives hold it.
 * The file walk starts at the one device folder a query leads to, gathers matches from the drives,
 * then sorts them, because the trim percents are taken from the first and last file.
 */
#include "RecordStore.h"

#include <algorithm>
#include <cstring>

#include "DeviceName.h"
#include "PathConfinement.h"

namespace replaydock {

namespace {

constexpr char kFirstDrive = 'D';
constexpr char kLastDrive = 'Z';
// Below "X:\MediaRecord": date folders, and device folders below them.
constexpr int kDeviceFolderDepth = 2;

bool Skipped(const FolderItem& item) { return item.name.empty() || item.name[0] == '.'; }

}  // namespace

std::vector<PlaybackDeviceEntry> RecordStore::ScanDevices() {
  std::vector<PlaybackDeviceEntry> devices;
  for (char drive = kFirstDrive; drive <= kLastDrive; ++drive) {
    CollectDevices(RecordRoot(drive), 0, &devices);
  }
  return devices;
}

void RecordStore::CollectDevices(const std::string& folder, int depth,
                                 std::vector<PlaybackDeviceEntry>* devices) {
  // A record root or date folder that is a link leads out of the store.
  if (!lister_.ReachedDirectly(folder)) return;
  for (const FolderItem& item : lister_.List(folder)) {
    if (Skipped(item) || !item.folder || item.reparsePoint) continue;
    // Depth 0 lists a record root, whose items are date folders (0 + 1 < 2, so the walk goes on).
    // Depth 1 lists a date folder, whose items are taken as device folders (1 + 1 = 2).
    if (depth + 1 < kDeviceFolderDepth) {
      CollectDevices(folder + "\\" + item.name, depth + 1, devices);
      continue;
    }
    std::string name;
    if (!DeviceNameFromFolder(item.name, &name)) continue;
    const bool known = std::any_of(devices->begin(), devices->end(),
                                   [&](const PlaybackDeviceEntry& entry) {
                                     return FieldText(entry.name, sizeof(entry.name)) == name;
                                   });
    if (known || devices->size() >= kDeviceEntriesMax) continue;
    PlaybackDeviceEntry entry{};
    CopyToField(name, entry.name, sizeof(entry.name));
    devices->push_back(entry);
  }
}

RecordScan RecordStore::ScanRecords(const RecordQuery& query) {
  RecordScan scan;
  RecordLocation location;
  if (!LocateQuery(query, &location)) return scan;
  std::vector<Found> found;
  for (char drive = kFirstDrive; drive <= kLastDrive; ++drive) {
    const std::string deviceFolder =
        RecordRoot(drive) + "\\" + location.dateFolder + "\\" + location.deviceFolder;
    CollectRecords(deviceFolder, 0, query, &found);
  }
  // Folder listings come in no particular order: streams and replies go by start time.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.name.startSeconds != b.name.startSeconds) {
      return a.name.startSeconds < b.name.startSeconds;
    }
    // Files on two drives can share a start time; the path then settles their order, so it does
    // not depend on how the folders were listed.
    return std::strcmp(a.entry.path, b.entry.path) < 0;
  });
  // With no file found both trims keep their -1.
  if (!found.empty()) {
    scan.startTrim = StartTrimPercent(found.front().name, query.windowStart);
    scan.endTrim = EndTrimPercent(found.back().name, query.windowEnd);
  }
  scan.files.reserve(found.size());
  for (const Found& file : found) scan.files.push_back(file.entry);
  return scan;
}

void RecordStore::CollectRecords(const std::string& folder, int depth, const RecordQuery& query,
                                 std::vector<Found>* found) {
  if (!lister_.ReachedDirectly(folder)) return;
  for (const FolderItem& item : lister_.List(folder)) {
    if (Skipped(item) || item.reparsePoint) continue;
    const std::string path = folder + "\\" + item.name;
    if (item.folder) {
      // The device folder itself is depth 0, so folders down to depth 8 are listed and those below
      // are passed over.
      if (depth < kWalkDepthMax) CollectRecords(path, depth + 1, query, found);
      continue;
    }
    RecordFileName name;
    if (!ParseRecordFileName(item.name, &name)) continue;
    if (!MatchesQuery(name, query.recordType, query.windowStart, query.windowEnd)) continue;
    // A cut path would name another file, or none.
    if (path.size() >= sizeof(RecordFileEntry::path)) continue;
    if (found->size() >= kRecordEntriesMax) return;
    // Only files a query takes are checked: one open each.
    if (!lister_.ReachedDirectly(path)) continue;
    Found file{};
    file.name = name;
    file.entry.recordType = name.recordType;
    file.entry.size = uint32_t(item.size);
    file.entry.created = item.created;
    file.entry.written = item.written;
    CopyToField(path, file.entry.path, sizeof(file.entry.path));
    found->push_back(file);
  }
}

}  // namespace replaydock
