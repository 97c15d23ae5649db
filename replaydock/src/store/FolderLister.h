#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "PlaybackProtocol.h"

namespace replaydock {

struct FolderItem {
  std::string name;
  bool folder = false;
  bool reparsePoint = false;  // a link or junction: never followed
  uint64_t size = 0;
  RecordTime created{};  // local time
  RecordTime written{};  // local time
};

// Lists one folder. The record store walks drives only through this, so its rules can be
// tried on folder trees made up in memory.
class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // Every entry but "." and ".."; nothing for a folder that does not exist.
  virtual std::vector<FolderItem> List(const std::string& folder) = 0;
  // Whether the file or folder at path is there itself, reached through no link (a link shows
  // no mark of its own under every system). Trees made up in memory hold no links.
  virtual bool ReachedDirectly(const std::string& path) {
    (void)path;
    return true;
  }
};

}  // namespace replaydock
