#include "TunnelListener.h"

#include <cstdio>

#include "ByteSearch.h"
#include "RelayRecord.h"
#include "net/AcceptNotice.h"
#include "seams/Seams.h"

namespace ferrylink {

namespace {
constexpr ULONG_PTR kQuitKey = 1;
constexpr size_t kMaxThreadHandles = 64;  // the accept thread and the workers
constexpr int kDrainLimitMs = 5000;

size_t WorkerCount() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const size_t wanted = 4 * size_t(system.dwNumberOfProcessors ? system.dwNumberOfProcessors : 1);
  return wanted < kMaxThreadHandles - 1 ? wanted : kMaxThreadHandles - 1;
}
}  // namespace

CTunnelListener::CTunnelListener() : stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CTunnelListener::~CTunnelListener() {
  Stop();
  if (stopEvent_) CloseHandle(stopEvent_);
}

int CTunnelListener::SetCallBack(DispatchCallBack callBack, void* user) {
  if (!callBack || !user) return 0;
  callBack_ = callBack;
  user_ = user;
  return 1;
}

int CTunnelListener::Start(int port) {
  if (started_ || !stopEvent_ || port < 1 || port > 65535) return 0;
  SOCKET listening = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (listening == INVALID_SOCKET) return 0;
  // Loopback only: the tunnel's one user is on this machine, and nobody on the LAN may ride
  // the relay session.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(uint16_t(port));
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listening, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      listen(listening, int(kMaxConnections)) != 0) {
    closesocket(listening);
    return 0;
  }
  HANDLE completionPort = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
  if (!completionPort) {
    closesocket(listening);
    return 0;
  }
  listenSocket_ = listening;
  completionPort_ = completionPort;
  acceptPauseMs_ = seams::RelayAcceptPauseMs(kDefaultAcceptPauseMs);
  ResetEvent(stopEvent_);
  started_ = true;
  const size_t workerCount = WorkerCount();
  for (size_t i = 0; i < workerCount; ++i) {
    auto worker = std::make_unique<Thread>();
    if (worker->Start([this] { ServeCompletions(); })) workers_.push_back(std::move(worker));
  }
  if (workers_.empty() || !acceptThread_.Start([this] { AcceptConnections(); })) {
    Stop();
    return 0;
  }
  return 1;
}

void CTunnelListener::AcceptConnections() {
  wvnet::AcceptNotice notice(listenSocket_);
  HANDLE waits[2] = {stopEvent_, notice.Event()};
  bool armed = notice.Armed();
  while (armed && WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    notice.TakeNotice();
    for (;;) {
      if (WaitForSingleObject(stopEvent_, 0) == WAIT_OBJECT_0) break;
      SOCKET accepted = accept(listenSocket_, nullptr, nullptr);
      if (accepted == INVALID_SOCKET) break;  // none left until the notice comes again
      TakeConnection(accepted);
    }
    armed = notice.AskAgain();
  }
}

void CTunnelListener::TakeConnection(SOCKET socket) {
  // The accepted socket inherits the listener's event selection; its I/O is overlapped.
  WSAEventSelect(socket, nullptr, 0);
  u_long blocking = 0;
  ioctlsocket(socket, FIONBIO, &blocking);
  if (!CreateIoCompletionPort(reinterpret_cast<HANDLE>(socket), completionPort_, 0, 0)) {
    closesocket(socket);
    return;
  }
  std::shared_ptr<TunnelConnection> connection;
  try {
    connection = std::make_shared<TunnelConnection>(socket, outstanding_);
  } catch (const std::bad_alloc&) {
    closesocket(socket);  // refused; no message box on this thread
    return;
  }
  const uint32_t tag = connections_.Add([&](uint32_t id) {
    connection->SetTag(id);
    return connection;
  });
  if (tag == 0) {  // the registry is full
    connection->Close(false);
    return;
  }
  // At most one new connection per pause: the pause is in the accept thread on purpose.
  if (WaitForSingleObject(stopEvent_, DWORD(acceptPauseMs_)) == WAIT_OBJECT_0 ||
      !connection->PostReceive()) {
    CloseConnection(connection);
  }
}

void CTunnelListener::ServeCompletions() {
  for (;;) {
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* overlapped = nullptr;
    const BOOL ok = GetQueuedCompletionStatus(completionPort_, &bytes, &key, &overlapped, INFINITE);
    if (!overlapped) {
      if (ok && key == kQuitKey) return;
      if (!ok && GetLastError() == WAIT_TIMEOUT) continue;
      if (!ok) return;  // the port itself is gone
      continue;
    }
    IoContext* context = CONTAINING_RECORD(overlapped, IoContext, overlapped);
    std::shared_ptr<TunnelConnection> connection = std::move(context->owner);
    const IoContext::Operation operation = context->operation;
    if (connection) {
      if (!ok) {
        CloseConnection(connection);
      } else if (operation == IoContext::Operation::Receive) {
        HandleReceive(connection, bytes);
      } else {
        HandleSend(connection, bytes);
      }
      connection.reset();
    }
    --outstanding_;
  }
}

void CTunnelListener::HandleReceive(const std::shared_ptr<TunnelConnection>& connection,
                                    DWORD received) {
  if (received == 0) {  // the local peer closed
    CloseConnection(connection);
    return;
  }
  const uint8_t* bytes = connection->Received();
  const bool live = ContainsText(bytes, received, "livestream");
  RelayRecord record;
  for (size_t offset = 0; offset < received; offset += kChunkMax) {
    const size_t length = received - offset < kChunkMax ? received - offset : kChunkMax;
    BuildDataRecord(record, bytes + offset, length, live, connection->Tag());
    if (!callBack_ || !callBack_(record.bytes, int(kRecordSize), kFromLocal, user_)) {
      CloseConnection(connection);  // the relay link is gone: let the caller see it now
      return;
    }
  }
  if (!connection->PostReceive()) CloseConnection(connection);
}

void CTunnelListener::HandleSend(const std::shared_ptr<TunnelConnection>& connection, DWORD sent) {
  switch (connection->CompleteSend(sent)) {
    case TunnelConnection::AfterSend::KeepOpen:
      break;
    case TunnelConnection::AfterSend::Close:
      CloseConnection(connection);
      break;
    case TunnelConnection::AfterSend::CloseGracefully:
      CloseConnection(connection, true);
      break;
  }
}

int CTunnelListener::PostSend(uint32_t tag, const uint8_t* bytes, size_t length) {
  std::shared_ptr<TunnelConnection> connection = connections_.Find(tag);
  if (!connection) return 0;
  if (connection->QueueSend(bytes, length)) return 1;
  CloseConnection(connection);
  return 0;
}

void CTunnelListener::CloseConnection(const std::shared_ptr<TunnelConnection>& connection,
                                      bool graceful) {
  // Forgotten before the peer can see the close: nothing more is queued for its tag.
  connections_.Remove(connection->Tag());
  connection->Close(graceful);
}

void CTunnelListener::CloseAllConnections() {
  for (const auto& connection : connections_.Snapshot()) CloseConnection(connection);
}

void CTunnelListener::WaitForOutstandingIo() {
  for (int waited = 0; outstanding_ > 0 && waited < kDrainLimitMs; waited += 5) Sleep(5);
}

bool CTunnelListener::Stop() {
  if (!started_) return true;
  SetEvent(stopEvent_);
  bool ended = acceptThread_.Join();
  closesocket(listenSocket_);
  listenSocket_ = INVALID_SOCKET;
  CloseAllConnections();
  // Closing cancels every connection's operations; they complete with errors and the workers
  // release them.
  WaitForOutstandingIo();
  for (size_t i = 0; i < workers_.size(); ++i) {
    PostQueuedCompletionStatus(completionPort_, 0, kQuitKey, nullptr);
  }
  for (const std::unique_ptr<Thread>& worker : workers_) ended = worker->Join() && ended;
  workers_.clear();
  if (outstanding_ == 0) {
    CloseHandle(completionPort_);
  } else {
    // An operation that never completed still belongs to the system: its connection stays
    // (each operation holds its own), and so does the port it will complete on. Closing the
    // port under it brings Wine's server down when the process ends.
    std::printf("ferrylink: %ld operations did not end; their port is left open\n", long(outstanding_));
  }
  completionPort_ = nullptr;
  started_ = false;
  return ended;
}

}  // namespace ferrylink
