#pragma once
// Flags that the device list, the video wall, the view and the record supervisor share.
#include <windows.h>

// Bit 31 set while a start of several devices runs: the wall then hands out a free window or
// none and asks nothing. A single start clears the whole word. Interlocked only.
extern volatile LONG g_batchFlags;
constexpr LONG kBatchStartBit = static_cast<LONG>(0x80000000u);

// 1 when at the last disk check neither the storage folder nor any storage path had more than
// 1000 MB free: all recording stops and manual recording refuses. Interlocked only.
extern volatile LONG g_noDiskSpace;

inline bool NoDiskSpace() { return InterlockedCompareExchange(&g_noDiskSpace, 0, 0) != 0; }
inline void SetNoDiskSpace(bool full) { InterlockedExchange(&g_noDiskSpace, full ? 1 : 0); }
inline bool BatchStartRunning() {
  return (InterlockedCompareExchange(&g_batchFlags, 0, 0) & kBatchStartBit) != 0;
}
