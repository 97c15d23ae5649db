#pragma once
#include <memory>
#include <mutex>
#include <vector>

namespace bseries {

class CHttpCameraSession;
using SessionPtr = std::shared_ptr<CHttpCameraSession>;

// An ordered list of sessions under a lock of its own; each operation takes the lock once.
class CHttpSessionList {
 public:
  // Inserts at the front unless the session is already listed.
  void Add(const SessionPtr& session);
  void Remove(const SessionPtr& session);
  // The entry at index (null past the end), with the count at that moment; optionally removed.
  SessionPtr GetAt(size_t index, size_t* count = nullptr, bool remove = false);
  size_t GetCount() const;
  // 1-based position, 0 when absent.
  size_t Find(const SessionPtr& session) const;

 private:
  mutable std::mutex mutex_;
  std::vector<SessionPtr> sessions_;
};

}  // namespace bseries
