#include "CallbackGate.h"

#include <chrono>

namespace replaycall {

bool CallbackGate::Shut(DWORD milliseconds) {
  shut_ = true;
  if (!lock_.try_lock_for(std::chrono::milliseconds(milliseconds))) return false;
  lock_.unlock();
  return true;
}

}  // namespace replaycall
