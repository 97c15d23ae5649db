#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace fakes {

// kTalk: a talk packet the module sent on the video channel ("MO_V" op 3) or on an L camera's
// live stream. kSound: an L camera's sound stream.
enum class Channel { kHttp, kCommand, kVideo, kTalk, kSound };

// One request as it arrived, byte for byte: an HTTP request up to its empty line, one command
// packet, or the video channel's opening request.
struct LoggedRequest {
  int connection;
  Channel channel;
  std::string bytes;
  uint64_t tick;  // GetTickCount64 when it arrived
};

class RequestLog {
 public:
  void Add(int connection, Channel channel, const std::string& bytes);
  std::vector<LoggedRequest> Entries() const;
  std::vector<LoggedRequest> Entries(Channel channel) const;
  // The bytes of every entry of one channel, in order.
  std::vector<std::string> Bytes(Channel channel) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedRequest> entries_;
};

}  // namespace fakes
