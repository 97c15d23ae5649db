#include "LinkSocket.h"

namespace bseries {

LinkSocket::Handle::~Handle() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

LinkSocket::Held LinkSocket::Replace(SOCKET socket) {
  Held next = std::make_shared<const Handle>(socket);
  Swap(next);
  return next;
}

void LinkSocket::Close() { Swap(nullptr); }

LinkSocket::Held LinkSocket::Take() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return current_;
}

bool LinkSocket::IsOpen() const { return Take() != nullptr; }

void LinkSocket::Swap(Held next) {
  Held old;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    old.swap(current_);
    current_ = std::move(next);
    ++generation_;
  }
  // Wakes a reader or sender of the old connection now; the handle goes with its last holder.
  if (old) shutdown(old->Get(), SD_BOTH);
}

}  // namespace bseries
