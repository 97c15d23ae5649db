/*
 * Keeps the requests a fake camera received, in order of arrival, for tests to read back. One
 * mutex covers the list, and readers get copies, so they can go through them while connections
 * keep adding.
 */
#include "b_camera/RequestLog.h"

#include <windows.h>

namespace fakes {

void RequestLog::Add(int connection, Channel channel, const std::string& bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  entries_.push_back({connection, channel, bytes, GetTickCount64()});
}

std::vector<LoggedRequest> RequestLog::Entries() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return entries_;
}

std::vector<LoggedRequest> RequestLog::Entries(Channel channel) const {
  std::lock_guard<std::mutex> hold(mutex_);
  std::vector<LoggedRequest> picked;
  for (const LoggedRequest& entry : entries_)
    if (entry.channel == channel) picked.push_back(entry);
  return picked;
}

std::vector<std::string> RequestLog::Bytes(Channel channel) const {
  std::vector<std::string> bytes;
  // Entries takes the lock itself; holding the mutex here as well would lock it twice.
  for (const LoggedRequest& entry : Entries(channel)) bytes.push_back(entry.bytes);
  return bytes;
}

void RequestLog::Clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  entries_.clear();
}

}  // namespace fakes
