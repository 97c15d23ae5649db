#pragma once
#include "FolderLister.h"

namespace replaydock {

// Lists folders on disk, with times in local time.
class Win32FolderLister : public FolderLister {
 public:
  std::vector<FolderItem> List(const std::string& folder) override;
  bool ReachedDirectly(const std::string& path) override;
};

}  // namespace replaydock
