#pragma once
#include <winsock2.h>

#include <atomic>
#include <memory>
#include <vector>

#include "DispatchCallBack.h"
#include "IdTable.h"
#include "Thread.h"
#include "TunnelConnection.h"

namespace ferrylink {

// The local end of a relay client: a TCP server on 127.0.0.1 built on a completion port. What
// a local connection sends goes to the callback as data records (source kFromLocal) tagged
// with the connection's ID; PostSend writes back what the relay returned for a tag.
class CTunnelListener {
 public:
  static constexpr size_t kMaxConnections = 10000;
  static constexpr int kDefaultAcceptPauseMs = 1000;

  CTunnelListener();
  ~CTunnelListener();
  CTunnelListener(const CTunnelListener&) = delete;
  CTunnelListener& operator=(const CTunnelListener&) = delete;

  // 1 when listening on 127.0.0.1:port, 0 on failure (the caller tries another port).
  int Start(int port);
  // 0 when either is null, else stores both and 1.
  int SetCallBack(DispatchCallBack callBack, void* user);
  // Queues bytes for the connection a tag names: 1 when queued, 0 when the tag names no open
  // connection.
  int PostSend(uint32_t tag, const uint8_t* bytes, size_t length);
  bool HasConnection(uint32_t tag) const { return connections_.Find(tag) != nullptr; }
  // Ends the accept thread and the workers; open connections are closed and freed.
  // False when one of its threads did not end in time (see Thread::Join).
  bool Stop();

  // Closes every open connection (the relay link behind them is gone).
  void CloseAllConnections();
  size_t ConnectionCount() const { return connections_.Size(); }

 private:
  void AcceptConnections();
  void TakeConnection(SOCKET socket);
  void ServeCompletions();
  void HandleReceive(const std::shared_ptr<TunnelConnection>& connection, DWORD received);
  void HandleSend(const std::shared_ptr<TunnelConnection>& connection, DWORD sent);
  void CloseConnection(const std::shared_ptr<TunnelConnection>& connection, bool graceful = false);
  void WaitForOutstandingIo();

  DispatchCallBack callBack_ = nullptr;
  void* user_ = nullptr;
  SOCKET listenSocket_ = INVALID_SOCKET;
  HANDLE completionPort_ = nullptr;
  HANDLE stopEvent_;
  int acceptPauseMs_ = kDefaultAcceptPauseMs;
  bool started_ = false;
  Thread acceptThread_;
  std::vector<std::unique_ptr<Thread>> workers_;
  wv::IdTable<TunnelConnection> connections_{kMaxConnections};
  std::atomic<long> outstanding_{0};
};

}  // namespace ferrylink
