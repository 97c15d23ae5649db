#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

// What Replaycall's list and play-state callbacks reach from the library's threads: the
// dialog's window and the play handle each play window shows. It lives apart from the dialog,
// so a callback that an end of Replaycall could not wait for never touches a freed dialog: the
// dialog then leaves the target behind instead of freeing it.
struct CallbackTarget {
  static constexpr int kWindows = 4;

  std::atomic<HWND> window{nullptr};
  std::atomic<uint32_t> playHandles[kWindows] = {};
  // Set when an end of Replaycall said a callback still ran (RC_ERR_WAIT).
  std::atomic<bool> stillReached{false};
};
