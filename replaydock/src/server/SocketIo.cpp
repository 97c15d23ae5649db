/*
 * Bounded waiting, sending and reading on Winsock sockets. Both public waits share one select
 * loop, which asks the caller's stop check before each slice. SocketReader hands out its buffered
 * bytes before it touches the socket, then waits before each recv, so the time-out bounds every
 * wait but not the whole read.
 */
#include "SocketIo.h"

#include <algorithm>
#include <cstring>

namespace replaydock {

namespace {

bool WaitReady(SOCKET socket, bool forRoom, uint32_t timeoutMs, const StopCheck& stopped) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (ULONGLONG now = GetTickCount64();; now = GetTickCount64()) {
    if (stopped && stopped()) return false;
    const ULONGLONG left = now < deadline ? deadline - now : 0;
    const ULONGLONG slice = stopped ? std::min<ULONGLONG>(left, kStopLookMs) : left;
    // select overwrites the set with its result, so it is built anew for each slice.
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(socket, &ready);
    timeval wait{LONG(slice / 1000), LONG(slice % 1000 * 1000)};
    const int result = forRoom ? select(0, nullptr, &ready, nullptr, &wait)
                               : select(0, &ready, nullptr, nullptr, &wait);
    // An error (-1) ends the wait as false, just as a time-out does.
    if (result != 0) return result == 1;
    // This slice covered all the time left: 250 ms with a stop check is waited as about 100, 100
    // and 50.
    if (slice == left) return false;
  }
}

}  // namespace

bool WaitReadable(SOCKET socket, uint32_t timeoutMs, const StopCheck& stopped) {
  return WaitReady(socket, false, timeoutMs, stopped);
}

bool WaitWritable(SOCKET socket, uint32_t timeoutMs, const StopCheck& stopped) {
  return WaitReady(socket, true, timeoutMs, stopped);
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
    // send takes an int length, so a larger count goes out in pieces of at most 1 GiB.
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
  return !pending_.empty() || WaitReadable(socket_, timeoutMs, stopped_);
}

bool SocketReader::ReadExactly(void* into, size_t count, uint32_t timeoutMs) {
  char* at = static_cast<char*>(into);
  // These bytes leave the buffer even if a later wait fails, so a failed read cannot be repeated
  // from the same place.
  const size_t buffered = std::min(count, pending_.size());
  std::memcpy(at, pending_.data(), buffered);
  pending_.erase(0, buffered);
  for (size_t done = buffered; done < count;) {
    if (!WaitReadable(socket_, timeoutMs, stopped_)) return false;
    const int got = recv(socket_, at + done, int(std::min<size_t>(count - done, 0x10000)), 0);
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

}  // namespace replaydock
