#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace replaycall {

// How long a wait for more bytes of a stream or a reply lasts before the connection counts as
// broken: 15 s, or the read time-out seam's value.
long ReadTimeoutMs();

// The first bytes of every connection: a preamble ending in an empty line, the request header
// and its payload, sent in one piece.
std::string FirstRequest(uint32_t command, uint32_t argument, const void* payload, size_t length);

// One TCP connection to the server. Receives wait in short steps so a stop flag or Shutdown
// (from another thread) ends them promptly.
class WireSocket {
 public:
  WireSocket() = default;
  ~WireSocket();
  WireSocket(const WireSocket&) = delete;
  WireSocket& operator=(const WireSocket&) = delete;

  bool Connect(const sockaddr_in& peer, long milliseconds);
  bool Send(const void* data, size_t length);
  bool Send(const std::string& bytes) { return Send(bytes.data(), bytes.size()); }

  enum class Received { kAll, kClosed, kBroken, kStopped, kTimedOut };
  // Exactly length bytes. kClosed: the peer closed before the first byte; kBroken: it closed
  // or failed within them; kTimedOut: no byte came for timeoutMs. timeoutMs < 0 waits without
  // bound (until stop is set).
  Received ReceiveExact(void* data, size_t length, const std::atomic<bool>& stop, long timeoutMs = -1);
  // Up to length bytes as soon as some arrive; 0 with kClosed (the peer closed), kBroken (the
  // connection failed or was reset) or kTimedOut (nothing came for timeoutMs) at the end.
  Received ReceiveSome(void* data, size_t length, size_t* got, const std::atomic<bool>& stop, long timeoutMs = -1);
  // True when bytes (or the end) wait to be read within milliseconds.
  bool Readable(long milliseconds);

  // Wakes every receive; safe from any thread while another one receives.
  void Shutdown();
  void Close();

 private:
  // Waits in short steps until bytes (or the end) can be read: kAll when they can, else
  // kStopped, kBroken (no socket) or kTimedOut (timeoutMs < 0: no bound).
  Received WaitReadable(const std::atomic<bool>& stop, long timeoutMs);

  SOCKET socket_ = INVALID_SOCKET;
};

}  // namespace replaycall
