// A record query's device name and date, the folders named from them, and the path checks of a
// play by name: whatever comes in, nothing named leaves the record store.
#include <cstring>
#include <string>

#include "DeviceName.h"
#include "FuzzCheck.h"
#include "PathConfinement.h"

using namespace replaydock;

namespace {

// Splits at both separators and looks for a segment that climbs to the parent folder. It counts
// when it starts with two dots and holds nothing but dots and spaces: ".. ." does, "..a" and "."
// do not. Windows drops trailing dots and spaces from names, hence the wider match.
bool HasParent(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.size() >= 2 && segment.find_first_not_of(". ") == std::string::npos &&
        segment.compare(0, 2, "..") == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordQuery query{};
  // Input shorter than 60 bytes leaves the remaining fields zero.
  std::memcpy(&query, data, size < sizeof(query) ? size : sizeof(query));
  RecordLocation location;
  if (LocateQuery(query, &location)) {
    const std::string folder = RecordRoot('M') + "\\" + location.dateFolder + "\\" +
                               location.deviceFolder;
    for (const std::string& part : {location.dateFolder, location.deviceFolder}) {
      FUZZ_CHECK(!part.empty());
      FUZZ_CHECK(part.find_first_of("\\/:*?\"<>|") == std::string::npos);
      FUZZ_CHECK(part.find_first_not_of('.') != std::string::npos);
    }
    FUZZ_CHECK(LiesInRecordRoot(folder + "\\N1_000000_000001.264"));
    FUZZ_CHECK(!HasParent(folder));
  }
  if (size > sizeof(query)) {
    const char* path = reinterpret_cast<const char*>(data + sizeof(query));
    const size_t length = size - sizeof(query);
    if (IsAcceptableRequestPath(path, length)) {
      const std::string text(path, length);
      FUZZ_CHECK(!HasParent(text));
      FUZZ_CHECK(text.find('\0') == std::string::npos);
      // Two leading separators would start a network path, which names a host instead of a drive.
      FUZZ_CHECK(text.size() < 2 || !(text[0] == '\\' || text[0] == '/') ||
                 !(text[1] == '\\' || text[1] == '/'));
      // The first colon may only follow a single character, as in "M:".
      const size_t colon = text.find(':');
      FUZZ_CHECK(colon == std::string::npos || colon == 1);
    }
    // The result is ignored: arbitrary bytes have no expected answer here, and the call only has
    // to return.
    LiesInRecordRoot(std::string(path, length));
  }
  return 0;
}
