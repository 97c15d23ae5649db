#include "Connection.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "FirstRequest.h"
#include "LoginPayload.h"
#include "RequestPath.h"
#include "SocketIo.h"

namespace replaydock {

namespace {

constexpr DWORD kRefusalPauseMs = 1000;
constexpr uint32_t kLoginErrorSendMs = 3000;
constexpr uint32_t kStreamErrorSendMs = 5000;

bool Reply(SOCKET socket, uint32_t command, uint32_t status, uint32_t streamId,
           uint32_t timeoutMs) {
  const PlaybackPacketHeader reply{command, 0, status, streamId, 0};
  return SendAll(socket, &reply, sizeof(reply), timeoutMs);
}

void Print(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::fflush(stdout);
}

int TakeControlSlot(PlaybackServer& server, SOCKET socket, uint32_t peer) {
  std::lock_guard<std::mutex> hold(server.Lock());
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

int TakeStreamSlot(PlaybackServer& server, SOCKET socket, uint32_t peer,
                   const StreamOpenRequest& request, const std::string& path) {
  std::lock_guard<std::mutex> hold(server.Lock());
  for (int i = 0; i < PlaybackServer::kStreamSlots; ++i) {
    StreamSlot& slot = server.Stream(i);
    if (slot.socket != INVALID_SOCKET) continue;
    slot.stopped = false;
    slot.seekPending = slot.positionPending = false;
    slot.position = 0;
    slot.socket = socket;
    slot.peer = peer;
    slot.mode = request.download ? StreamSlot::kDownload : StreamSlot::kPlay;
    slot.byTime = request.byTime;
    slot.query = request.query;
    slot.path = path;
    return i;
  }
  return -1;
}

void HandleLogin(PlaybackServer& server, SOCKET socket, uint32_t peer,
                 const FirstRequest& request) {
  const ServerCallbacks callbacks = server.Callbacks();
  uint32_t status = PB_OK;
  if (!callbacks.auth) {
    status = PB_ERR_NULL;  // no built-in account: without a check nobody logs in
  } else {
    const LoginCredentials credentials(request.payload);
    if (callbacks.auth(server.Handle(), credentials.User(), credentials.Password(),
                       callbacks.authUser) != 0) {
      status = PB_ERR_LOGIN_REFUSED;
    }
  }
  if (status != PB_OK) {
    Sleep(kRefusalPauseMs);  // slows down guessing
    Reply(socket, PB_CMD_LOGIN, status, 0, kLoginErrorSendMs);
    closesocket(socket);
    return;
  }
  const int slot = server.Running() ? TakeControlSlot(server, socket, peer) : -1;
  if (slot < 0) {
    Reply(socket, PB_CMD_LOGIN, PB_ERR_NO_CONTROL_SLOT, 0, kLoginErrorSendMs);
    closesocket(socket);
    return;
  }
  if (!Reply(socket, PB_CMD_LOGIN, PB_OK, 0, server.TimeoutMs())) {
    ReleaseControlSlot(server, slot, socket);
    return;
  }
  RunControlSession(server, slot, socket, peer, request.rest);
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

void HandleStreamOpen(PlaybackServer& server, SOCKET socket, uint32_t peer,
                      const FirstRequest& request) {
  const uint32_t command = request.header.command;
  StreamOpenRequest open;
  std::string path;
  uint32_t status = CheckStream(server, peer, request, &open, &path);
  int slot = -1;
  if (status == PB_OK) {
    slot = TakeStreamSlot(server, socket, peer, open, path);
    if (slot < 0) status = PB_ERR_NO_STREAM_SLOT;
  }
  if (status != PB_OK) {
    Reply(socket, command, status, 0, kStreamErrorSendMs);
    closesocket(socket);
    return;
  }
  if (!Reply(socket, command, PB_OK, uint32_t(slot), server.TimeoutMs())) {
    ReleaseStreamSlot(server, slot, socket);
    return;
  }
  RunStreamSender(server, slot, socket, open, path);
}

}  // namespace

void ReleaseControlSlot(PlaybackServer& server, int slot, SOCKET socket) {
  {
    std::lock_guard<std::mutex> hold(server.Lock());
    ControlSlot& control = server.Control(slot);
    control.closed = true;
    control.socket = INVALID_SOCKET;
  }
  closesocket(socket);
}

void ReleaseStreamSlot(PlaybackServer& server, int slot, SOCKET socket) {
  {
    std::lock_guard<std::mutex> hold(server.Lock());
    StreamSlot& stream = server.Stream(slot);
    stream.stopped = true;
    stream.mode = StreamSlot::kFinished;
    stream.socket = INVALID_SOCKET;
    stream.seekPending = stream.positionPending = false;
  }
  closesocket(socket);
}

void ServeConnection(std::shared_ptr<PlaybackServer> server, SOCKET socket, uint32_t peer,
                     std::atomic<int>* pending) {
  std::vector<uint8_t> first(PB_FIRST_READ_MAX);
  int got = 0;
  if (WaitReadable(socket, server->TimeoutMs())) {
    got = recv(socket, reinterpret_cast<char*>(first.data()), int(first.size()), 0);
  }
  --*pending;
  const FirstRequest request = ParseFirstRequest(first.data(), got > 0 ? size_t(got) : 0);
  using Verdict = FirstRequest::Verdict;
  switch (request.verdict) {
    case Verdict::kLogin:
      HandleLogin(*server, socket, peer, request);
      return;
    case Verdict::kStream:
      HandleStreamOpen(*server, socket, peer, request);
      return;
    case Verdict::kTooLong:
      Print("RDK_CntNewSocketProc: len(%d) > max(128)\n", int(request.header.length));
      break;
    case Verdict::kUnsupported:
      Print("RDK_CntNewSocketProc: not support type(%d).\n", int(request.header.command));
      break;
    case Verdict::kNothingUsable:
      Print("RDK_CntNewSocketProc: not found playback data.\n");
      break;
    case Verdict::kBadLogin:
      break;
  }
  closesocket(socket);
}

}  // namespace replaydock
