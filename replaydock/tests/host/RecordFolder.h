#pragma once
// A client's record folder ("<folder>\<device>\<file>") as the host of a playback server lists
// it to remote clients: its device folders and their files, read anew at each call.
#include <string>

#include "PlaybackProtocol.h"

namespace replaydock_test {

// The device folders (names that fit an entry), in name order; at most room of them. Returns
// how many entries were written.
int ListFolderDevices(const std::string& folder, PlaybackDeviceEntry* entries, int room);

// The files of the named device folder, or of every device folder when device is empty, in
// name order; a name that is no device folder lists nothing, and a path too long for an entry
// is left out. At most room of them; returns how many entries were written.
int ListFolderRecords(const std::string& folder, const std::string& device, RecordFileEntry* entries, int room);

}  // namespace replaydock_test
