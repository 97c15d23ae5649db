/*
 * Translates between device names on the wire, the folder names recordings lie under, and
 * fixed-size character fields. LocateQuery goes from a query to folder names and checks each part
 * strictly, since the results become path segments. DeviceNameFromFolder goes the other way and
 * checks only the form and the lengths. Both write their output only on success.
 */
#include "DeviceName.h"

#include <cstdio>
#include <cstring>

namespace replaydock {

namespace {

constexpr size_t kPartMax = 32;  // each part of a name, as the fields allow

// Letting no '-' or separator through keeps the address a single path segment, and makes the first
// '-' of a device folder name the end of the address.
bool IsAddressText(const std::string& text) {
  if (text.empty() || text.size() > kPartMax) return false;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '.';
    if (!ok) return false;
  }
  // A name of dots alone would become a "." or ".." folder name.
  return text.find_first_not_of('.') != std::string::npos;
}

// A decimal number of 1 to 5 digits within [low, high]; -1 otherwise.
long DecimalIn(const std::string& text, long low, long high) {
  // Five digits reach at most 99999, so the sum below cannot overflow a long.
  if (text.empty() || text.size() > 5) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? value : -1;
}

}  // namespace

std::string FieldText(const char* field, size_t fieldSize) {
  // The search stops at the field's size, so a field filled to its last byte is read whole and not
  // beyond.
  const void* nul = std::memchr(field, '\0', fieldSize);
  return std::string(field, nul ? static_cast<const char*>(nul) - field : fieldSize);
}

void CopyToField(const std::string& text, char* field, size_t fieldSize) {
  // With a size of 0, fieldSize - 1 below would wrap to a huge count.
  if (fieldSize == 0) return;
  const size_t count = text.size() < fieldSize - 1 ? text.size() : fieldSize - 1;
  std::memset(field, 0, fieldSize);
  std::memcpy(field, text.data(), count);
}

bool LocateQuery(const RecordQuery& query, RecordLocation* out) {
  const std::string name = FieldText(query.deviceName, sizeof(query.deviceName));
  const size_t colon = name.find(':');
  if (colon == std::string::npos) return false;
  const size_t marker = name.find("-C", colon + 1);
  if (marker == std::string::npos) return false;
  const std::string address = name.substr(0, colon);
  const long port = DecimalIn(name.substr(colon + 1, marker - colon - 1), 1, 65535);
  const long channel = DecimalIn(name.substr(marker + 2), 0, 65535);
  if (!IsAddressText(address) || port < 0 || channel < 0) return false;
  if (query.year < 1970 || query.year > 2100 || query.month < 1 || query.month > 12 ||
      query.day < 1 || query.day > 31) {
    return false;
  }
  char date[16];
  std::snprintf(date, sizeof(date), "%d_%02d_%02d", int(query.year), int(query.month),
                int(query.day));
  out->dateFolder = date;
  // The numbers are written back from their values, so port "0080" names the same folder as "80".
  out->deviceFolder = address + "-" + std::to_string(port) + "-" + std::to_string(channel);
  return true;
}

bool DeviceNameFromFolder(const std::string& folderName, std::string* deviceName) {
  const size_t first = folderName.find('-');
  if (first == std::string::npos || first == 0 || first > kPartMax) return false;
  const size_t second = folderName.find('-', first + 1);
  if (second == std::string::npos || second == first + 1 || second - first - 1 > kPartMax) {
    return false;
  }
  // Whatever follows the second '-' is the channel, further dashes included, up to a carriage
  // return if there is one.
  std::string channel = folderName.substr(second + 1);
  channel = channel.substr(0, channel.find('\r'));
  if (channel.empty() || channel.size() > kPartMax) return false;
  std::string name = folderName.substr(0, first) + ":" +
                     folderName.substr(first + 1, second - first - 1) + "-C" + channel;
  // Equal length is refused too, as the field also needs room for the NUL.
  if (name.size() >= sizeof(PlaybackDeviceEntry::name)) return false;
  *deviceName = std::move(name);
  return true;
}

}  // namespace replaydock
