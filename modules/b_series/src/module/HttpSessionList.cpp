/*
 * Keeps an ordered vector of shared session pointers without duplicates, each operation under the
 * list's own mutex. Nothing is locked between calls, so a caller that walks the list with GetAt
 * may find the entries shifted by an Add or Remove in the meantime.
 */
#include "HttpSessionList.h"

#include <algorithm>

namespace bseries {

void CHttpSessionList::Add(const SessionPtr& session) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (std::find(sessions_.begin(), sessions_.end(), session) == sessions_.end())
    sessions_.insert(sessions_.begin(), session);
}

void CHttpSessionList::Remove(const SessionPtr& session) {
  std::lock_guard<std::mutex> hold(mutex_);
  sessions_.erase(std::remove(sessions_.begin(), sessions_.end(), session), sessions_.end());
}

SessionPtr CHttpSessionList::GetAt(size_t index, size_t* count, bool remove) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Taken before any removal and also for an index past the end: with three entries and remove
  // set, count says 3 though two stay.
  if (count) *count = sessions_.size();
  if (index >= sessions_.size()) return nullptr;
  SessionPtr session = sessions_[index];
  if (remove) sessions_.erase(sessions_.begin() + static_cast<std::ptrdiff_t>(index));
  return session;
}

size_t CHttpSessionList::GetCount() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return sessions_.size();
}

size_t CHttpSessionList::Find(const SessionPtr& session) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto at = std::find(sessions_.begin(), sessions_.end(), session);
  return at == sessions_.end() ? 0 : static_cast<size_t>(at - sessions_.begin()) + 1;
}

}  // namespace bseries
