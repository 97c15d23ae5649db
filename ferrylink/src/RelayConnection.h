#pragma once
#include <winsock2.h>

#include <atomic>
#include <mutex>

#include "DispatchCallBack.h"
#include "RelayRecord.h"
#include "Thread.h"

namespace ferrylink {

// The TCP link to the relay server. Records go out whole under one send lock; a receive thread
// gathers incoming bytes into records and dispatches each one (source kFromServer).
class CRelayConnection {
 public:
  // lost is called once, on whichever thread finds the link broken, unless the owner closed it.
  CRelayConnection(DispatchCallBack dispatch, void (*lost)(void* user), void* user);
  ~CRelayConnection();
  CRelayConnection(const CRelayConnection&) = delete;
  CRelayConnection& operator=(const CRelayConnection&) = delete;

  // Connects to a dotted IPv4 address without blocking longer than timeoutMs.
  bool Connect(const char* address, int port, DWORD timeoutMs = 2000);
  // Sends the whole record; the first record sent starts the receive thread.
  bool Send(const RelayRecord& record);
  // Stops the receive thread and closes the socket; dispatches nothing afterwards.
  void Close();

 private:
  void ReceiveRecords();
  void MarkLost();

  DispatchCallBack dispatch_;
  void (*lost_)(void* user);
  void* user_;

  std::mutex sendLock_;  // also guards socket_ against Close
  SOCKET socket_ = INVALID_SOCKET;
  HANDLE stopEvent_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> broken_{false};
  Thread receiveThread_;
};

}  // namespace ferrylink
