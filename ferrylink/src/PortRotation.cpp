#include "PortRotation.h"

namespace ferrylink {

PortRotation::PortRotation(int next)
    : next_(next >= kFirstPort && next <= kLastPort ? next : kFirstPort) {}

int PortRotation::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  const int port = next_;
  next_ = port == kLastPort ? kFirstPort : port + 1;
  return port;
}

int PortRotation::OpenOnNextPort(const std::function<bool(int port)>& start) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int port = Take();
    if (start(port)) return port;
  }
  return -1;
}

PortRotation& PortRotation::Process() {
  // Never destroyed: clients may still take ports while the process is ending.
  static PortRotation* rotation = new PortRotation();
  return *rotation;
}

}  // namespace ferrylink
