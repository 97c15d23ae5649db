#pragma once
#include <winsock2.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "DispatchCallBack.h"
#include "RelayRecord.h"
#include "Thread.h"

namespace ferrylink {

// The TCP link to the relay server. Records go out whole under one send lock; a receive thread
// gathers incoming bytes into records and dispatches each one (source kFromServer). A send
// waits for a server that does not read for kSendLimitMs at most (the link is lost then), and
// Close ends a waiting send at once.
class CRelayConnection {
 public:
  static constexpr DWORD kSendLimitMs = 10000;

  // lost is called once, on whichever thread finds the link broken, unless the owner closed it.
  CRelayConnection(DispatchCallBack dispatch, void (*lost)(void* user), void* user);
  ~CRelayConnection();
  CRelayConnection(const CRelayConnection&) = delete;
  CRelayConnection& operator=(const CRelayConnection&) = delete;

  // Connects to a dotted IPv4 address without blocking longer than timeoutMs.
  bool Connect(const char* address, int port, DWORD timeoutMs = 2000);
  // Sends the whole record; the first record sent starts the receive thread. False when the
  // link is closed or lost, or the record did not go out within kSendLimitMs.
  bool Send(const RelayRecord& record);
  // Stops the receive thread and closes the socket; dispatches nothing afterwards. False when the
  // receive thread did not end in time (see Thread::Join).
  bool Close();

 private:
  // One overlapped send: the record and what the system writes to while it is outstanding.
  struct PendingSend {
    PendingSend();
    ~PendingSend();
    WSAOVERLAPPED overlapped;
    HANDLE done;
    RelayRecord record;
  };

  // Under the send lock: true when the whole record went out.
  bool SendWhole(const RelayRecord& record);
  void ReceiveRecords();
  void MarkLost();

  DispatchCallBack dispatch_;
  void (*lost_)(void* user);
  void* user_;

  std::mutex sendLock_;  // also guards socket_ and send_ against Close
  SOCKET socket_ = INVALID_SOCKET;
  std::unique_ptr<PendingSend> send_;
  HANDLE stopEvent_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> broken_{false};
  Thread receiveThread_;
};

}  // namespace ferrylink
