#pragma once
#include <string>

#include "PlaybackProtocol.h"

namespace replaydock {

// Where a query's recordings lie below a "MediaRecord" folder.
struct RecordLocation {
  std::string dateFolder;    // "2012_05_09"
  std::string deviceFolder;  // "10.0.0.5-80-1"
};

// Checks a query's device name ("<address>:<port>-C<channel>", the address of digits,
// letters and dots, port 1..65535, channel 0..65535) and date (1970..2100, month 1..12, day
// 1..31) and names its folders. False for anything else: such a query finds nothing.
bool LocateQuery(const RecordQuery& query, RecordLocation* out);

// The device name of a device folder "<address>-<port>-<channel>" ("<address>:<port>-C
// <channel>"); false when the folder name has not that form or the name would not fit a
// PlaybackDeviceEntry.
bool DeviceNameFromFolder(const std::string& folderName, std::string* deviceName);

// Copies a text into a fixed field, cut to fit, always NUL-terminated and NUL-padded.
void CopyToField(const std::string& text, char* field, size_t fieldSize);
// The text of a fixed field that may lack its NUL.
std::string FieldText(const char* field, size_t fieldSize);

}  // namespace replaydock
