#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "DeviceModule.h"
#include "HttpSessionList.h"

namespace bseries {

// Login handles are IDs from this table, never addresses: a handle of a session that was handed
// to a new login, or that never existed, finds nothing, so a call with it fails cleanly.
class SessionHandles {
 public:
  LoginHandle Issue(const SessionPtr& session);
  SessionPtr Find(LoginHandle handle) const;
  // The session's handle stops working (its object serves a new login next).
  void Retire(const SessionPtr& session);

 private:
  mutable std::mutex mutex_;
  std::map<LoginHandle, SessionPtr> sessions_;
  LoginHandle next_ = kFirstLoginHandle;
};

}  // namespace bseries
