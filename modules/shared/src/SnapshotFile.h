#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace camshared {

// Writes a picture to path (created or overwritten). False, with no partial file left, when it
// cannot be written whole.
bool WriteSnapshotFile(const std::string& path, const uint8_t* data, size_t length);

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
