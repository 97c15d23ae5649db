#include "SocketIo.h"

#include <algorithm>
#include <cstring>

namespace replaydock {

bool WaitReadable(SOCKET socket, uint32_t timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval wait{LONG(timeoutMs / 1000), LONG(timeoutMs % 1000 * 1000)};
  return select(0, &readable, nullptr, nullptr, &wait) == 1;
}

void SetSendTimeout(SOCKET socket, uint32_t timeoutMs) {
  const DWORD value = timeoutMs;
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&value),
             sizeof(value));
}

bool SendAll(SOCKET socket, const void* bytes, size_t count, uint32_t timeoutMs) {
  SetSendTimeout(socket, timeoutMs);
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const int chunk = int(std::min<size_t>(count, 0x40000000));
    const int sent = send(socket, at, chunk, 0);
    if (sent <= 0) return false;
    at += sent;
    count -= size_t(sent);
  }
  return true;
}

void ShutDown(SOCKET socket) {
  if (socket != INVALID_SOCKET) shutdown(socket, SD_BOTH);
}

bool SocketReader::WaitForData(uint32_t timeoutMs) {
  return !pending_.empty() || WaitReadable(socket_, timeoutMs);
}

bool SocketReader::ReadExactly(void* into, size_t count, uint32_t timeoutMs) {
  char* at = static_cast<char*>(into);
  const size_t buffered = std::min(count, pending_.size());
  std::memcpy(at, pending_.data(), buffered);
  pending_.erase(0, buffered);
  for (size_t done = buffered; done < count;) {
    if (!WaitReadable(socket_, timeoutMs)) return false;
    const int got = recv(socket_, at + done, int(std::min<size_t>(count - done, 0x10000)), 0);
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

}  // namespace replaydock
