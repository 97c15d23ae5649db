// Record file names and the record scan over a folder tree made from the input: the grammar,
// the trims and the order of what a query lists.
#include <cstring>
#include <map>
#include <string>

#include "DeviceName.h"
#include "FuzzCheck.h"
#include "RecordStore.h"

using namespace replaydock;

namespace {

// Lines of the input after the query are file names, "/" separating sub-folders, all below
// the query's device folder on drive M:.
class InputFolders : public FolderLister {
 public:
  void Add(const std::string& device, const std::string& line) {
    // Neither can be part of a name on disk.
    if (line.find_first_of(std::string("\\\0", 2)) != std::string::npos) return;
    std::string folder = device;
    size_t start = 0;
    for (size_t cut; (cut = line.find('/', start)) != std::string::npos; start = cut + 1) {
      FolderItem sub;
      sub.folder = true;
      sub.name = line.substr(start, cut - start);
      AddOnce(folder, sub);
      folder += "\\" + sub.name;
    }
    FolderItem file;
    file.name = line.substr(start);
    file.size = line.size();
    AddOnce(folder, file);
  }
  std::vector<FolderItem> List(const std::string& folder) override {
    auto found = folders_.find(folder);
    return found == folders_.end() ? std::vector<FolderItem>{} : found->second;
  }

 private:
  // A folder holds each name once, as on a disk.
  void AddOnce(const std::string& folder, const FolderItem& item) {
    for (const FolderItem& known : folders_[folder]) {
      if (known.name == item.name) return;
    }
    folders_[folder].push_back(item);
  }
  std::map<std::string, std::vector<FolderItem>> folders_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  RecordFileName name;
  if (ParseRecordFileName(input, &name)) {
    // Minutes and seconds up to 99 are taken as written (only HHMMSS < 240000 is checked), so
    // the latest time a name can give is 23:99:99.
    constexpr int32_t kLatestSeconds = 23 * 3600 + 99 * 60 + 99;
    FUZZ_CHECK(name.startSeconds >= 0 && name.startSeconds <= kLatestSeconds);
    FUZZ_CHECK(name.endSeconds >= 0 && name.endSeconds <= kLatestSeconds);
  }
  // The window comes from the first eight bytes, the rest are file names.
  int32_t window[2] = {0, 86400};
  std::memcpy(window, data, size < sizeof(window) ? size : sizeof(window));
  const int32_t startTrim = StartTrimPercent(name, window[0]);
  const int32_t endTrim = EndTrimPercent(name, window[1]);
  FUZZ_CHECK(startTrim >= -1 && startTrim <= 100 && endTrim >= -1 && endTrim <= 100);

  RecordQuery query{};
  CopyToField("10.0.0.5:80-C1", query.deviceName, sizeof(query.deviceName));
  query.year = 2012;
  query.month = 5;
  query.day = 9;
  query.windowStart = window[0];
  query.windowEnd = window[1];
  InputFolders folders;
  const std::string device = "M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1";
  const std::string names = size > sizeof(window) ? input.substr(sizeof(window)) : "";
  size_t start = 0;
  for (size_t end; start < names.size(); start = end + 1) {
    end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    folders.Add(device, names.substr(start, end - start));
  }
  RecordStore store(folders);
  const RecordScan scan = store.ScanRecords(query);
  int32_t previous = -1;
  for (const RecordFileEntry& entry : scan.files) {
    const std::string path = FieldText(entry.path, sizeof(entry.path));
    FUZZ_CHECK(path.size() < sizeof(entry.path));
    FUZZ_CHECK(path.compare(0, device.size(), device) == 0);
    RecordFileName file;
    FUZZ_CHECK(ParseRecordFileName(path.substr(path.rfind('\\') + 1), &file));
    FUZZ_CHECK(file.startSeconds >= previous);  // time order
    previous = file.startSeconds;
  }
  return 0;
}
