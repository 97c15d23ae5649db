/*
 * Checks and normalises typed names, addresses and ports, and compares names without regard to
 * letter case. Device and schedule names go through IsCleanName and differ just in their byte
 * limit. NormaliseAddress splits the text at its dots and decides from the parts whether it is a
 * numeric address or a host name. The functions share no state, and NormaliseAddress and ParsePort
 * write their result only on success.
 */
#include "records/CatalogueChecks.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"

namespace catalogue {

namespace {

bool IsNameCharacter(unsigned char c) {
  // Control characters go first, which also keeps a zero byte from matching the terminator in
  // strchr below. Bytes from 0x80 up pass, so names are not limited to ASCII.
  if (c < 0x20 || c == 0x7F) return false;
  return std::strchr(",=;\\/:*?\"<>|", c) == nullptr;
}

bool IsReservedDeviceName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // "NUL.txt" names the device as well.
  const size_t dot = upper.find('.');
  // The first dot counts: "nul.tar.gz" is cut to "NUL", and "con .txt" becomes "CON" once the
  // blank before the dot is gone.
  if (dot != std::string::npos) upper.resize(dot);
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  static const char* const fixed[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* reserved : fixed)
    if (upper == reserved) return true;
  // Exactly four characters are needed, so "COM1" is reserved while "COM10" and "COM0" are not.
  if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0))
    return upper[3] >= '1' && upper[3] <= '9';
  return false;
}

bool IsCleanName(const char* name, size_t maxBytes) {
  if (!name) return false;
  const size_t length = std::strlen(name);
  if (length == 0 || length > maxBytes) return false;
  for (size_t i = 0; i < length; ++i)
    if (!IsNameCharacter(static_cast<unsigned char>(name[i]))) return false;
  const char first = name[0], last = name[length - 1];
  // Windows drops blanks and dots at the end of a folder name, so "cam." and "cam" would share one
  // folder.
  if (first == ' ' || first == '.' || last == ' ' || last == '.') return false;
  return !IsReservedDeviceName(name);
}

std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
  // Starting with one part and adding one per separator keeps empty parts: "10..1" gives "10", ""
  // and "1", and the empty one is refused later.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool IsDigits(const std::string& text) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the std::stoi and std::stol
  // calls on such text cannot throw.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsHostLabel(const std::string& label) {
  if (label.empty()) return false;
  for (char c : label) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool IsValidDeviceName(const char* name) { return IsCleanName(name, kMaxDeviceNameBytes); }

bool IsDeviceNameCharacter(unsigned char c) { return IsNameCharacter(c); }

bool IsValidScheduleName(const char* name) { return IsCleanName(name, kMaxScheduleNameBytes); }

bool IsRecordText(const char* text) { return CPublicSet::IsFieldText(text); }

bool NormaliseAddress(const char* typed, CString& normalised) {
  const std::string text = typed ? typed : "";
  if (text.empty() || text.size() > static_cast<size_t>(kMaxAddressBytes)) return false;
  const std::vector<std::string> parts = SplitKeepingEmpty(text, '.');
  if (parts.size() < 3) return false;
  bool allNumbers = true;
  for (const std::string& part : parts) allNumbers = allNumbers && IsDigits(part);
  if (allNumbers) {
    if (parts.size() != 4) return false;
    std::string dotted;
    for (const std::string& part : parts) {
      const int number = std::stoi(part);
      if (number > 255) return false;
      if (!dotted.empty()) dotted += '.';
      dotted += std::to_string(number);
    }
    normalised = dotted.c_str();
    return true;
  }
  for (const std::string& label : parts)
    if (!IsHostLabel(label)) return false;
  normalised = text.c_str();
  return true;
}

bool ParsePort(const char* typed, unsigned& port) {
  const std::string text = typed ? typed : "";
  if (!IsDigits(text)) return false;
  const long value = std::stol(text);
  // Leading zeros are accepted, so "00080" gives 80. On false the caller's port keeps its old
  // value.
  if (value < 1 || value > 65535) return false;
  port = static_cast<unsigned>(value);
  return true;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
  const std::wstring wa = AfxWide(a ? a : ""), wb = AfxWide(b ? b : "");
  // An ordinal comparison does not depend on the user's locale, so two names match or differ alike
  // on every machine. Null counts as an empty name.
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

std::wstring FoldedName(const char* name) {
  std::wstring wide = AfxWide(name ? name : "");
  // LCMapStringEx fails on a length of 0, hence the test. Plain upper-casing keeps the length,
  // which allows the text to be converted in place.
  if (!wide.empty()) {
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()), &wide[0],
                  static_cast<int>(wide.size()), nullptr, nullptr, 0);
  }
  return wide;
}

}  // namespace catalogue
