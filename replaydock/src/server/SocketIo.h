#pragma once
#include <winsock2.h>

#include <cstdint>
#include <string>

namespace replaydock {

// Waits up to `timeoutMs` for data (or the peer's close) on a socket.
bool WaitReadable(SOCKET socket, uint32_t timeoutMs);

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
  SocketReader(SOCKET socket, std::string pending) : socket_(socket), pending_(std::move(pending)) {}
  // True when bytes are buffered or arrive within the time.
  bool WaitForData(uint32_t timeoutMs);
  // Exactly `count` bytes, each wait bounded by `timeoutMs`; false on a close, error or time-out.
  bool ReadExactly(void* into, size_t count, uint32_t timeoutMs);

 private:
  SOCKET socket_;
  std::string pending_;
};

}  // namespace replaydock
