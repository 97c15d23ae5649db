/*
 * Maps numeric login handles to sessions under one mutex. Issue stores a session with its
 * generation of that moment, Find gives both back, and Retire drops each handle of the session.
 * The table's shared pointers keep a session alive until then.
 */
#include "SessionHandles.h"

#include "HttpCameraSession.h"

namespace bseries {

namespace {
constexpr LoginHandle kLastLoginHandle = 0x7FFFFFFF;
}

LoginHandle SessionHandles::Issue(const SessionPtr& session) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Values are not handed out again while their session holds them.
  while (sessions_.count(next_)) next_ = next_ == kLastLoginHandle ? kFirstLoginHandle : next_ + 1;
  const LoginHandle handle = next_;
  // Stepping on at once means a retired value returns only after the counter has wrapped past
  // 0x7FFFFFFF.
  next_ = next_ == kLastLoginHandle ? kFirstLoginHandle : next_ + 1;
  sessions_[handle] = Entry{session, session->Generation()};
  return handle;
}

SessionPtr SessionHandles::Find(LoginHandle handle, uint32_t* generation) const {
  if (handle < kFirstLoginHandle) return nullptr;
  std::lock_guard<std::mutex> hold(mutex_);
  auto at = sessions_.find(handle);
  if (at == sessions_.end()) return nullptr;
  if (generation) *generation = at->second.generation;
  return at->second.session;
}

void SessionHandles::Retire(const SessionPtr& session) {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto at = sessions_.begin(); at != sessions_.end();) {
    if (at->second.session == session) at = sessions_.erase(at);
    else ++at;
  }
}

}  // namespace bseries
