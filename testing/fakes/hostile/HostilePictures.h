#pragma once
// Pictures a broken or hostile camera can send: small on the wire, very costly for a decoder
// that takes them at their word.
#include <cstddef>
#include <string>

namespace fakes {

// A progressive greyscale JPEG of the given size: one DC scan, then acScans scans of the whole
// AC band. Every scan codes all blocks as empty with end-of-band runs, so each costs a dozen
// bytes and makes a decoder walk every block of the picture once more. The progression is
// valid: a decoder sees no damage, only the number of scans.
std::string ManyScanPicture(int width, int height, int acScans);

// The first keep bytes of a baseline JPEG that declares the given size: its header and the
// start of its data. A decoder that fills in what is missing decodes the whole size.
std::string HeaderOnlyPicture(int width, int height, size_t keep);

}  // namespace fakes
