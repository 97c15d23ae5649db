/*
 * Listens on a TCP port and gives each accepted connection a thread of its own. Start launches the
 * listener thread, where Listen waits for a stop or for connections, Accept empties the queue and
 * StartConnection hands each socket to ServeConnection. Stop works in the same order: it ends the
 * listener, then shuts the open slots, then waits for the threads. The lock guards the settings,
 * the callbacks, the stopped flag and the slots, and is not held during any of the long waits.
 */
#include "PlaybackServer.h"

#include <ws2tcpip.h>

#include <cstdio>
#include <new>

#include "Connection.h"
#include "net/AcceptNotice.h"
#include "seams/Seams.h"
#include "ServerThread.h"
#include "SocketIo.h"

namespace replaydock {

namespace {

constexpr int kListenBacklog = 5;
constexpr DWORD kAcceptWaitMs = 1000;
constexpr DWORD kListenerClosePauseMs = 100;
constexpr int kThreadsWaitMs = 10000;

// Flushed at once, so the text also shows promptly when stdout goes to a file or pipe.
void Say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

PlaybackServer::PlaybackServer(uint32_t id)
    : id_(id), streams_(new StreamSlot[kStreamSlots]) {
  // Manual reset: once set it stays set until the next Start, however many waits look at it.
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Starts out set, meaning no listener is running: the first Start passes its check, and a Stop
  // without a Start does not wait here.
  listenerDone_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
}

PlaybackServer::~PlaybackServer() {
  if (stopEvent_) CloseHandle(stopEvent_);
  if (listenerDone_) CloseHandle(listenerDone_);
}

void PlaybackServer::SetAuthCallBack(ReplaydockAuthCallBack callBack, void* user) {
  // The function and its user value change under one hold of the lock, so Callbacks() never
  // returns a mixed pair.
  std::lock_guard<std::mutex> hold(lock_);
  callbacks_.auth = callBack;
  callbacks_.authUser = user;
}

void PlaybackServer::SetDevListQueryCallBack(ReplaydockDevListQueryCallBack callBack, void* user) {
  std::lock_guard<std::mutex> hold(lock_);
  callbacks_.deviceList = callBack;
  callbacks_.deviceListUser = user;
}

void PlaybackServer::SetRecQueryCallBack(ReplaydockRecQueryCallBack callBack, void* user) {
  std::lock_guard<std::mutex> hold(lock_);
  callbacks_.recordQuery = callBack;
  callbacks_.recordQueryUser = user;
}

// So 9 means 9000 ms while 10 means 10 ms. Zero and negative values are refused and leave the
// setting as it was.
uint32_t PlaybackServer::SetConnectTimeout(int value) {
  if (value <= 0) return PB_ERR_BAD_ARG;
  std::lock_guard<std::mutex> hold(lock_);
  // Small values are seconds, larger ones milliseconds.
  timeoutMs_ = value > 9 ? uint32_t(value) : uint32_t(value) * 1000;
  return PB_OK;
}

uint32_t PlaybackServer::TimeoutMs() const {
  std::lock_guard<std::mutex> hold(lock_);
  return timeoutMs_;
}

ServerCallbacks PlaybackServer::Callbacks() const {
  std::lock_guard<std::mutex> hold(lock_);
  return callbacks_;
}

bool PlaybackServer::Running() const {
  std::lock_guard<std::mutex> hold(lock_);
  return !stopped_;
}

int PlaybackServer::SessionsOfLocked(uint32_t peer) const {
  int sessions = 0;
  for (const ControlSlot& slot : controls_) {
    // A slot being closed keeps its socket until its own thread is done with it, so the socket
    // alone does not show an open session.
    if (!slot.closed && slot.socket != INVALID_SOCKET && slot.peer == peer) ++sessions;
  }
  return sessions;
}

// PB_OK says only that the server was idle and a start was tried. A port that cannot be bound
// shows later, in the console text and in Running() turning false.
uint32_t PlaybackServer::Start(int port) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // One listener per server: a running server keeps its socket.
    if (!stopped_ || WaitForSingleObject(listenerDone_, 0) != WAIT_OBJECT_0) return PB_ERR_STATE;
    port_ = port;
    stopped_ = false;
    ResetEvent(stopEvent_);
    ResetEvent(listenerDone_);
  }
  std::shared_ptr<PlaybackServer> self = shared_from_this();
  // A port out of range becomes 0, which OpenListeningSocket refuses; a bare cast would turn 65616
  // into port 80.
  const uint16_t listenPort = port > 0 && port <= 65535 ? uint16_t(port) : 0;
  if (!StartServerThread([self, listenPort] { self->Listen(listenPort); }, &threads_, &threadHandles_)) {
    Say("Create pb listen proc thread failed!\n");
    std::lock_guard<std::mutex> hold(lock_);
    stopped_ = true;
    // Takes back the reset above, so a later Start or Stop does not wait for a listener that never
    // ran.
    SetEvent(listenerDone_);
  }
  return PB_OK;
}

uint32_t PlaybackServer::Stop() {
  // One deadline for both waits: if the listener takes 1200 ms to end, the other threads get the
  // remaining 3800 ms.
  const ULONGLONG deadline = GetTickCount64() + kStopWaitMs;
  SetEvent(stopEvent_);
  WaitForSingleObject(listenerDone_, kStopWaitMs);
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The flag and the slots change under one hold of the lock, so a thread that checks
    // RunningLocked() and takes a slot under that lock cannot slip in between.
    stopped_ = true;
    CloseSlotsLocked();
  }
  // Every thread was woken at once, so they end together; none is waited for under the lock.
  const ULONGLONG now = GetTickCount64();
  if (!threadHandles_.WaitAll(now < deadline ? DWORD(deadline - now) : 0)) {
    // Each keeps the server alive until it ends.
    std::printf("Replaydock_Stop: server threads still running after %u ms\n", unsigned(kStopWaitMs));
    std::fflush(stdout);
  }
  return PB_OK;
}

void PlaybackServer::CloseSlotsLocked() {
  // Shut, not closed: each slot's thread closes its own socket once it has seen this.
  for (ControlSlot& slot : controls_) {
    if (slot.closed) continue;
    slot.closed = true;
    ShutDown(slot.socket);
  }
  for (int i = 0; i < kStreamSlots; ++i) {
    StreamSlot& slot = streams_[i];
    if (slot.stopped) continue;
    slot.stopped = true;
    ShutDown(slot.socket);
  }
}

void PlaybackServer::WaitForThreads() {
  const ULONGLONG start = GetTickCount64();
  // Waits for the count first and then for the handles, with what is left of the same limit. The
  // time spent is measured by the clock because each Sleep(10) may last longer than the 10 it is
  // counted as.
  for (int waited = 0; threads_ > 0 && waited < kThreadsWaitMs; waited += 10) Sleep(10);
  const ULONGLONG spent = GetTickCount64() - start;
  threadHandles_.WaitAll(spent < kThreadsWaitMs ? static_cast<DWORD>(kThreadsWaitMs - spent) : 0);
}

SOCKET PlaybackServer::OpenListeningSocket(uint16_t port) {
  // Passed on to bind, port 0 would make the system pick any free port.
  if (port == 0) {
    Say("RDK_LisnSVR: StartListen bind() error\n");
    return INVALID_SOCKET;
  }
  SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listening == INVALID_SOCKET) {
    Say("RDK_LisnSVR: StartListen bind() error\n");
    return INVALID_SOCKET;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(seams::PlaybackServerOnLoopback() ? INADDR_LOOPBACK : INADDR_ANY);
  address.sin_port = htons(port);
  if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    Say("RDK_LisnSVR: StartListen bind() error\n");
    closesocket(listening);
    return INVALID_SOCKET;
  }
  if (listen(listening, kListenBacklog) != 0) {
    Say("RDK_LisnSVR: StartListen listen() error\n");
    closesocket(listening);
    return INVALID_SOCKET;
  }
  std::printf("start listen, port=%d server_socket=%d\n", int(port), int(listening));
  std::fflush(stdout);
  return listening;
}

void PlaybackServer::Listen(uint16_t port) {
  const SOCKET listening = OpenListeningSocket(port);
  if (listening != INVALID_SOCKET) {
    wvnet::AcceptNotice notice(listening);
    // The stop event comes first: when both are signalled, the wait reports the lower index, so a
    // stop wins over waiting connections.
    const HANDLE waits[] = {stopEvent_, notice.Event()};
    for (bool armed = notice.Armed(); armed;) {
      const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, kAcceptWaitMs);
      if (woke == WAIT_OBJECT_0) break;
      if (woke == WAIT_TIMEOUT) continue;
      if (woke != WAIT_OBJECT_0 + 1) break;
      notice.TakeNotice();
      Accept(listening);
      armed = notice.AskAgain();
    }
    // Leaving the loop without a stop means that the wait failed or the notice could not be armed.
    if (WaitForSingleObject(stopEvent_, 0) != WAIT_OBJECT_0) {
      Say("###---RDK_LisnSVRProc select() error, listen proc exit!---###\n");
    }
  }
  Say("###---RDK_LisnSVRProc already exit!---###\n");
  if (listening != INVALID_SOCKET) closesocket(listening);
  Sleep(kListenerClosePauseMs);
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Set after the socket is closed and before the event below. Start checks both, so one that
    // gets through finds the old listener's port given up.
    stopped_ = true;
  }
  SetEvent(listenerDone_);
}

// Accepts until the queue is empty, which the non-blocking listener reports as WSAEWOULDBLOCK. Any
// other error also ends only this round, not the listener.
void PlaybackServer::Accept(SOCKET listening) {
  for (;;) {
    sockaddr_in peer{};
    int peerLength = sizeof(peer);
    SOCKET connection = accept(listening, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    if (connection == INVALID_SOCKET) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) Say("RDK_AcceptClient: accept() error.\n");
      return;
    }
    // The listener's event selection and non-blocking mode pass to the accepted socket.
    WSAEventSelect(connection, nullptr, 0);
    // Works only after the event selection is cancelled: while one is in force, Winsock refuses to
    // make the socket blocking again.
    u_long blocking = 0;
    ioctlsocket(connection, FIONBIO, &blocking);
    // Connections that are not a session or a stream yet are bounded, also per address.
    const uint32_t peerAddress = peer.sin_addr.s_addr;
    if (!StartConnection(connection, peerAddress)) closesocket(connection);
  }
}

// On true the new thread owns the socket and the pending place. On false the place has been given
// back and the caller still owns the socket.
bool PlaybackServer::StartConnection(SOCKET connection, uint32_t peer) {
  // Tells the shared exit below whether a place was taken, since an allocation can fail inside
  // Admit as well as after it.
  bool admitted = false;
  try {
    admitted = pending_.Admit(peer);
    if (!admitted) return false;
    std::shared_ptr<PlaybackServer> self = shared_from_this();
    if (StartServerThread([self, connection, peer] { ServeConnection(self, connection, peer); },
                          &threads_, &threadHandles_)) {
      return true;
    }
    Say("Create PBCnt socket Proc thread failed!\n");
  } catch (const std::bad_alloc&) {
    Say("RDK_AcceptClient: malloc() failed.\n");
  }
  if (admitted) pending_.Release(peer);
  return false;
}

}  // namespace replaydock
