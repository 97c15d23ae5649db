#pragma once
#include <cstdint>

namespace ferrylink {

// The one entry through which records move inside a relay client: a whole 1012-byte record,
// its length and where it came from (kFromServer or kFromLocal). Nonzero when the record went
// on; 0 when it could not (a record from the local side that the relay link refused).
typedef int (*DispatchCallBack)(const uint8_t* record, int length, int source, void* user);

}  // namespace ferrylink
