#pragma once
// The channel numbers 0 to 63 that name the live video windows in every device callback.
// Callable from any thread.
#include <windows.h>

#include <cstdint>

#include "panelkit/PanelkitApi.h"

class PANELKIT_API CPlayStateSet {
 public:
  enum : int { kChannelCount = 64 };

  CPlayStateSet();
  virtual ~CPlayStateSet();
  CPlayStateSet(const CPlayStateSet&) = delete;
  CPlayStateSet& operator=(const CPlayStateSet&) = delete;

  // Takes the lowest free channel; -1 when all 64 are taken.
  short AutoAllocRealChnNo();
  // Frees channel 0 to 63 and sets it to -1; any other value is left alone.
  void ReleaseRealChnNo(short& channel);

 private:
  CRITICAL_SECTION m_lock;
  std::int16_t m_state[kChannelCount];  // -1 free, 1 taken
};
