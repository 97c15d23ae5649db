#pragma once
#include <cstddef>

namespace testing_support {

// Bytes of this process's memory that are in use right now (its working set); 0 when the system
// cannot tell.
size_t WorkingSetBytes();

}  // namespace testing_support
