#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "DeviceModule.h"
#include "HttpSessionList.h"

namespace bseries {

// Login handles are IDs from this table, never addresses: a handle of a session that was handed
// to a new login, or that never existed, finds nothing, so a call with it fails cleanly.
// A handle also names the session's generation at its login (CHttpCameraSession::Generation).
class SessionHandles {
 public:
  LoginHandle Issue(const SessionPtr& session);
  SessionPtr Find(LoginHandle handle, uint32_t* generation = nullptr) const;
  // The session's handle stops working (its object serves a new login next).
  void Retire(const SessionPtr& session);

 private:
  struct Entry {
    SessionPtr session;
    uint32_t generation;
  };
  mutable std::mutex mutex_;
  std::map<LoginHandle, Entry> sessions_;
  LoginHandle next_ = kFirstLoginHandle;
};

}  // namespace bseries
