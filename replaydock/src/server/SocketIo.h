#pragma once
#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <string>

namespace replaydock {

// Whether the thread waiting on a socket is to give up (its slot closed, its server stopped).
// A socket shut by another thread does not wake a wait on it under every system (Wine's waits
// sleep on), so a wait given this asks it between slices of at most kStopLookMs.
using StopCheck = std::function<bool()>;
constexpr uint32_t kStopLookMs = 100;

// Waits up to `timeoutMs` for data (or the peer's close) on a socket; false on a time-out or
// when `stopped` says so.
bool WaitReadable(SOCKET socket, uint32_t timeoutMs, const StopCheck& stopped = nullptr);
// Waits up to `timeoutMs` for room to send, likewise.
bool WaitWritable(SOCKET socket, uint32_t timeoutMs, const StopCheck& stopped = nullptr);

// Sends every byte, each wait for room bounded by `timeoutMs`. False on any failure.
bool SendAll(SOCKET socket, const void* bytes, size_t count, uint32_t timeoutMs);

// Sets how long one blocking send may wait for room.
void SetSendTimeout(SOCKET socket, uint32_t timeoutMs);

// Shuts both directions, so a thread blocked on the socket wakes and the peer sees the end;
// the socket's owner closes it.
void ShutDown(SOCKET socket);

// Reads a connection's requests, starting with bytes that were already read.
class SocketReader {
 public:
  SocketReader(SOCKET socket, std::string pending, StopCheck stopped = nullptr)
      : socket_(socket), pending_(std::move(pending)), stopped_(std::move(stopped)) {}
  // True when bytes are buffered or arrive within the time.
  bool WaitForData(uint32_t timeoutMs);
  // Exactly `count` bytes, each wait bounded by `timeoutMs`; false on a close, error or time-out.
  bool ReadExactly(void* into, size_t count, uint32_t timeoutMs);

 private:
  SOCKET socket_;
  std::string pending_;
  StopCheck stopped_;
};

}  // namespace replaydock
