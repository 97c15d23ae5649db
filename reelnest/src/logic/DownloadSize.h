#pragma once
#include <cstdint>

#include "PlaybackProtocol.h"

// The fewest stream bytes a whole download of the record can bring: a ".264" file goes out as
// its frames, without the index trailer its last PB_TRAILER_BYTES hold (a file still being
// written grows, and one larger than 4 GiB lists only the low 32 bits of its size, so both come
// out larger). Streams made from other files differ from them in size: 0.
uint64_t LeastStreamBytes(const RecordFileEntry& record);
