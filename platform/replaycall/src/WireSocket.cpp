/*
 * Builds the opening bytes of a connection and moves bytes over one TCP socket, with receives that
 * another thread can end. Both receive methods first go through WaitReadable, which polls in short
 * steps and looks at the stop flag before each one; recv runs once select has found something to
 * read. Connect drops the connection held before, and INVALID_SOCKET stands for no connection
 * throughout. Another thread ends a receive with the stop flag or Shutdown, since Close changes
 * socket_ without a lock.
 */
#include "WireSocket.h"

#include <cstring>

#include "PlaybackProtocol.h"
#include "net/SocketSteps.h"
#include "seams/Seams.h"

namespace replaycall {

namespace {
constexpr char kPreamble[] = "REPLAYCALL 1.0\r\nAgent: NVR playback client\r\n\r\n";
// Bounds how long a stop flag set during a quiet spell can go unnoticed.
constexpr long kPollStepMs = 200;
// A stalled server is given up after this long. Servers send as fast as the connection takes
// the bytes; the longest quiet spell a sound one has is the search for a by-time playback's
// files before its first header.
constexpr unsigned kReadTimeoutMs = 15000;
}  // namespace

long ReadTimeoutMs() { return static_cast<long>(seams::ReplaycallReadTimeoutMs(kReadTimeoutMs)); }

std::string FirstRequest(uint32_t command, uint32_t argument, const void* payload, size_t length) {
  PlaybackPacketHeader header{command, 0, argument, 0, static_cast<uint32_t>(length)};
  std::string bytes(kPreamble);
  bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  if (length) bytes.append(static_cast<const char*>(payload), length);
  return bytes;
}

WireSocket::~WireSocket() { Close(); }

bool WireSocket::Connect(const sockaddr_in& peer, long milliseconds) {
  Close();
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) return false;
  if (!wvnet::ConnectWithin(socket_, peer, milliseconds)) {
    Close();
    return false;
  }
  // Sends are small and go to a server that reads them; one that stops reading must not hold a
  // sender for ever.
  DWORD sendWait = 5000;
  setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendWait), sizeof sendWait);
  return true;
}

bool WireSocket::Send(const void* data, size_t length) {
  return socket_ != INVALID_SOCKET && wvnet::SendAll(socket_, data, length);
}

bool WireSocket::Readable(long milliseconds) {
  if (socket_ == INVALID_SOCKET) return false;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket_, &readable);
  // Splits milliseconds into seconds and microseconds: 200 gives 0 and 200000, 1500 gives 1 and
  // 500000.
  timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

WireSocket::Received WireSocket::WaitReadable(const std::atomic<bool>& stop, long timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (stop) return Received::kStopped;
    if (socket_ == INVALID_SOCKET) return Received::kBroken;
    if (Readable(kPollStepMs)) return Received::kAll;
    // Checked after an empty poll, so a wait can overrun timeoutMs by about one step.
    if (timeoutMs >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs)) return Received::kTimedOut;
  }
}

WireSocket::Received WireSocket::ReceiveExact(void* data, size_t length, const std::atomic<bool>& stop,
                                              long timeoutMs) {
  char* bytes = static_cast<char*>(data);
  size_t have = 0;
  while (have < length) {
    // The time-out starts anew for each piece, so a slow server that keeps sending is not given
    // up.
    const Received ready = WaitReadable(stop, timeoutMs);
    if (ready != Received::kAll) return ready;
    const size_t left = length - have;
    // recv takes an int, so a large size_t is cut to 65536 bytes a call and the loop fetches the
    // rest.
    const int got = recv(socket_, bytes + have, left > 65536 ? 65536 : static_cast<int>(left), 0);
    // A close after 8 of 20 bytes is kBroken; the same close before the first byte is kClosed.
    if (got <= 0) return have == 0 && got == 0 ? Received::kClosed : Received::kBroken;
    have += static_cast<size_t>(got);
  }
  return Received::kAll;
}

WireSocket::Received WireSocket::ReceiveSome(void* data, size_t length, size_t* got, const std::atomic<bool>& stop,
                                             long timeoutMs) {
  *got = 0;
  const Received ready = WaitReadable(stop, timeoutMs);
  if (ready != Received::kAll) return ready;
  const int count = recv(socket_, static_cast<char*>(data), length > 65536 ? 65536 : static_cast<int>(length), 0);
  if (count == 0) return Received::kClosed;
  if (count < 0) return Received::kBroken;
  *got = static_cast<size_t>(count);
  return Received::kAll;
}

void WireSocket::Shutdown() {
  // The handle stays open, so a receive in another thread wakes with socket_ still valid; Close
  // frees it.
  if (socket_ != INVALID_SOCKET) shutdown(socket_, SD_BOTH);
}

void WireSocket::Close() {
  if (socket_ == INVALID_SOCKET) return;
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

}  // namespace replaycall
