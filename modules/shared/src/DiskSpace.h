#pragma once
#include <string>

namespace camshared {

// The recorder's limit: a recording needs more free space than this on its folder's disk.
constexpr unsigned long long kRecordMinFreeMiB = 500;

// True when the disk holding the file's folder has more free space (as much as this caller may
// use) than the recorder's limit, which the free-space seam may change. Also true when the free
// space cannot be measured: unknown space never stops a recording.
bool RecordSpaceAvailable(const std::string& filePath);

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
