#pragma once
#include <windows.h>

#include <string>

namespace replaydock {

// Whether an open file or folder is the one its path names: the path the system gives the
// handle, with every link, junction and mount on the way resolved, is that same path (letters
// in any case). What a link in the record store points to is thus never served or walked,
// whatever the link looks like from outside.
bool HandleIsAtPath(HANDLE handle, const std::string& path);

enum class PathReach {
  kMissing,    // nothing there (or it cannot be opened)
  kDirect,     // the path names what is there
  kElsewhere,  // the path leads through a link to something else
};

// Opens a file or folder for that check alone.
PathReach ReachOf(const std::string& path);

}  // namespace replaydock
