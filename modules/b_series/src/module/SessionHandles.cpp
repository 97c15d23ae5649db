#include "SessionHandles.h"

namespace bseries {

namespace {
constexpr LoginHandle kLastLoginHandle = 0x7FFFFFFF;
}

LoginHandle SessionHandles::Issue(const SessionPtr& session) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Values are not handed out again while their session holds them.
  while (sessions_.count(next_)) next_ = next_ == kLastLoginHandle ? kFirstLoginHandle : next_ + 1;
  const LoginHandle handle = next_;
  next_ = next_ == kLastLoginHandle ? kFirstLoginHandle : next_ + 1;
  sessions_[handle] = session;
  return handle;
}

SessionPtr SessionHandles::Find(LoginHandle handle) const {
  if (handle < kFirstLoginHandle) return nullptr;
  std::lock_guard<std::mutex> hold(mutex_);
  auto at = sessions_.find(handle);
  return at == sessions_.end() ? nullptr : at->second;
}

void SessionHandles::Retire(const SessionPtr& session) {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto at = sessions_.begin(); at != sessions_.end();) {
    if (at->second == session) at = sessions_.erase(at);
    else ++at;
  }
}

}  // namespace bseries
