#include "Connection.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

#include "FirstRequest.h"
#include "LoginPayload.h"
#include "RequestPath.h"
#include "SocketIo.h"
#include "seams/Seams.h"

namespace replaydock {

namespace {

constexpr uint32_t kLoginErrorSendMs = 3000;
constexpr uint32_t kStreamErrorSendMs = 5000;

void Print(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::fflush(stdout);
}

// The socket of a connection's thread, closed when the thread leaves: after the slot that names
// it has let it go, so a Stop never shuts a handle handed out again.
class OwnedSocket {
 public:
  explicit OwnedSocket(SOCKET socket) : socket_(socket) {}
  ~OwnedSocket() { closesocket(socket_); }
  OwnedSocket(const OwnedSocket&) = delete;
  OwnedSocket& operator=(const OwnedSocket&) = delete;

 private:
  SOCKET socket_;
};

// The first request's exchange: whether its one reply has gone out.
struct Exchange {
  SOCKET socket;
  uint32_t command = 0;
  bool answered = false;

  bool Answer(uint32_t status, uint32_t streamId, uint32_t timeoutMs) {
    answered = true;
    const PlaybackPacketHeader reply{command, 0, status, streamId, 0};
    return SendAll(socket, &reply, sizeof(reply), timeoutMs);
  }
};

// Frees a taken slot when its session or stream ends, however it ends.
class ControlSlotHold {
 public:
  ControlSlotHold(PlaybackServer& server, int slot) : server_(server), slot_(slot) {}
  ~ControlSlotHold() {
    std::lock_guard<std::mutex> hold(server_.Lock());
    ControlSlot& control = server_.Control(slot_);
    control.closed = true;
    control.socket = INVALID_SOCKET;
  }
  ControlSlotHold(const ControlSlotHold&) = delete;
  ControlSlotHold& operator=(const ControlSlotHold&) = delete;

 private:
  PlaybackServer& server_;
  const int slot_;
};

class StreamSlotHold {
 public:
  StreamSlotHold(PlaybackServer& server, int slot) : server_(server), slot_(slot) {}
  ~StreamSlotHold() {
    std::lock_guard<std::mutex> hold(server_.Lock());
    StreamSlot& stream = server_.Stream(slot_);
    stream.stopped = true;
    stream.mode = StreamSlot::kFinished;
    stream.socket = INVALID_SOCKET;
    stream.seekPending = stream.positionPending = false;
  }
  StreamSlotHold(const StreamSlotHold&) = delete;
  StreamSlotHold& operator=(const StreamSlotHold&) = delete;

 private:
  PlaybackServer& server_;
  const int slot_;
};

// Where tests make a set-up run out of memory (off unless the seam is set).
void FailSetupWhenScripted(PlaybackServer& server) {
  const unsigned long long failing = seams::PlaybackFailingSetup();
  if (server.NextSetup() == failing) throw std::bad_alloc();
}

int TakeControlSlot(PlaybackServer& server, SOCKET socket, uint32_t peer) {
  std::lock_guard<std::mutex> hold(server.Lock());
  if (!server.RunningLocked()) return -1;
  for (int i = 0; i < PlaybackServer::kControlSlots; ++i) {
    ControlSlot& slot = server.Control(i);
    if (slot.socket != INVALID_SOCKET) continue;
    slot.socket = socket;
    slot.closed = false;
    slot.peer = peer;
    return i;
  }
  return -1;
}

// The session is checked under the same hold as the slot is taken, so a stream never starts
// after its session ended or the server stopped.
uint32_t TakeStreamSlot(PlaybackServer& server, SOCKET socket, uint32_t peer,
                        const StreamOpenRequest& request, const std::string& path, int* taken) {
  std::lock_guard<std::mutex> hold(server.Lock());
  const int sessions = server.SessionsOfLocked(peer);
  if (!server.RunningLocked() || sessions == 0) return PB_ERR_LOGIN_REFUSED;
  int held = 0;
  int free = -1;
  for (int i = 0; i < PlaybackServer::kStreamSlots; ++i) {
    const StreamSlot& slot = server.Stream(i);
    if (slot.socket == INVALID_SOCKET) {
      if (free < 0) free = i;
    } else if (slot.peer == peer) {
      ++held;
    }
  }
  if (free < 0 || held >= sessions * PlaybackServer::kStreamsPerSession) {
    return PB_ERR_NO_STREAM_SLOT;
  }
  StreamSlot& slot = server.Stream(free);
  slot.stopped = false;
  slot.seekPending = slot.positionPending = false;
  slot.position = 0;
  slot.socket = socket;
  slot.peer = peer;
  slot.mode = request.download ? StreamSlot::kDownload : StreamSlot::kPlay;
  slot.byTime = request.byTime;
  slot.query = request.query;
  slot.path = path;
  *taken = free;
  return PB_OK;
}

uint32_t CheckLogin(PlaybackServer& server, const FirstRequest& request) {
  const ServerCallbacks callbacks = server.Callbacks();
  // No built-in account: without a check nobody logs in.
  if (!callbacks.auth) return PB_ERR_NULL;
  const LoginCredentials credentials(request.payload);
  const int verdict = callbacks.auth(server.Handle(), credentials.User(), credentials.Password(),
                                     callbacks.authUser);
  return verdict == 0 ? PB_OK : PB_ERR_LOGIN_REFUSED;
}

// Waits out a refusal's delay before its answer; false when the client left meanwhile or the
// server stopped: it then gets no answer at all, so leaving early tells it nothing.
bool WaitOutRefusal(PlaybackServer& server, SOCKET socket, uint32_t delayMs) {
  const StopCheck stopped = [&server] { return !server.Running(); };
  const ULONGLONG deadline = GetTickCount64() + delayMs;
  for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
    if (stopped()) return false;
    if (!WaitReadable(socket, uint32_t(deadline - now), stopped)) continue;
    char ignored[512];
    if (recv(socket, ignored, sizeof(ignored), 0) <= 0) return false;
  }
  return true;
}

void HandleLogin(PlaybackServer& server, Exchange& exchange, uint32_t peer,
                 const FirstRequest& request, PendingPlace& place) {
  const uint32_t status = CheckLogin(server, request);
  if (status != PB_OK) {
    // The refusal waits in its pending place, so refused logins hold no more threads than the
    // pending bounds allow; each further refusal from the address waits longer.
    const unsigned delayMs = server.Refusals().OnRefused(peer, GetTickCount64());
    if (WaitOutRefusal(server, exchange.socket, delayMs)) exchange.Answer(status, 0, kLoginErrorSendMs);
    return;
  }
  server.Refusals().OnLetIn(peer);
  const int slot = TakeControlSlot(server, exchange.socket, peer);
  if (slot < 0) {
    exchange.Answer(PB_ERR_NO_CONTROL_SLOT, 0, kLoginErrorSendMs);
    return;
  }
  ControlSlotHold hold(server, slot);
  place.Leave();
  FailSetupWhenScripted(server);
  if (!exchange.Answer(PB_OK, 0, server.TimeoutMs())) return;
  RunControlSession(server, slot, exchange.socket, peer, request.rest);
}

uint32_t CheckStream(PlaybackServer& server, uint32_t peer, const FirstRequest& request,
                     StreamOpenRequest* open, std::string* path) {
  {
    std::lock_guard<std::mutex> hold(server.Lock());
    if (!server.HasSessionLocked(peer)) return PB_ERR_LOGIN_REFUSED;
  }
  const uint32_t status = CheckStreamOpen(request.header, request.payload, open);
  if (status != PB_OK || open->byTime) return status;
  *path = ResolveRequestPath(open->path, server.Listed());
  return path->empty() ? PB_ERR_BAD_ARG : PB_OK;
}

void HandleStreamOpen(PlaybackServer& server, Exchange& exchange, uint32_t peer,
                      const FirstRequest& request, PendingPlace& place) {
  StreamOpenRequest open;
  std::string path;
  int slot = -1;
  uint32_t status = CheckStream(server, peer, request, &open, &path);
  if (status == PB_OK) status = TakeStreamSlot(server, exchange.socket, peer, open, path, &slot);
  if (status != PB_OK) {
    exchange.Answer(status, 0, kStreamErrorSendMs);
    return;
  }
  StreamSlotHold hold(server, slot);
  place.Leave();
  FailSetupWhenScripted(server);
  if (!exchange.Answer(PB_OK, uint32_t(slot), server.TimeoutMs())) return;
  RunStreamSender(server, slot, exchange.socket, open, path);
}

void Serve(PlaybackServer& server, Exchange& exchange, uint32_t peer, PendingPlace& place) {
  std::vector<uint8_t> first(PB_FIRST_READ_MAX);
  int got = 0;
  if (WaitReadable(exchange.socket, server.TimeoutMs(), [&server] { return !server.Running(); })) {
    got = recv(exchange.socket, reinterpret_cast<char*>(first.data()), int(first.size()), 0);
  }
  const FirstRequest request = ParseFirstRequest(first.data(), got > 0 ? size_t(got) : 0);
  using Verdict = FirstRequest::Verdict;
  switch (request.verdict) {
    case Verdict::kLogin:
      exchange.command = PB_CMD_LOGIN;
      HandleLogin(server, exchange, peer, request, place);
      return;
    case Verdict::kStream:
      exchange.command = request.header.command;
      HandleStreamOpen(server, exchange, peer, request, place);
      return;
    case Verdict::kTooLong:
      Print("RDK_CntNewSocketProc: len(%d) > max(128)\n", int(request.header.length));
      return;
    case Verdict::kUnsupported:
      Print("RDK_CntNewSocketProc: not support type(%d).\n", int(request.header.command));
      return;
    case Verdict::kNothingUsable:
      Print("RDK_CntNewSocketProc: not found playback data.\n");
      return;
    case Verdict::kBadLogin:
      return;
  }
}

}  // namespace

void ServeConnection(std::shared_ptr<PlaybackServer> server, SOCKET socket, uint32_t peer) {
  OwnedSocket owned(socket);
  PendingPlace place(server->Pending(), peer);
  Exchange exchange{socket};
  try {
    Serve(*server, exchange, peer, place);
  } catch (const std::bad_alloc&) {
    // Whatever this connection had taken is given back on the way here.
    Print("RDK_CntNewSocketProc: malloc() failed, connection refused.\n");
    if (!exchange.answered && exchange.command != 0) {
      exchange.Answer(PB_ERR_NO_MEMORY, 0, kLoginErrorSendMs);
    }
  }
}

}  // namespace replaydock
