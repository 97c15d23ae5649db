#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "RelayRecord.h"
#include "Thread.h"

namespace ferrylink {

// Receives the relay server's live stream: joins the multicast group the setup record names
// and hands every datagram (up to 1024 bytes) to its handler on a thread of its own.
class CMulticastReceiver {
 public:
  static constexpr size_t kDatagramMax = 1024;
  using DatagramHandler = std::function<void(const uint8_t* bytes, size_t length)>;

  explicit CMulticastReceiver(DatagramHandler handler);
  ~CMulticastReceiver();
  CMulticastReceiver(const CMulticastReceiver&) = delete;
  CMulticastReceiver& operator=(const CMulticastReceiver&) = delete;

  // Joins the group and starts the receive thread; once open, later calls change nothing.
  bool Open(const LiveStreamGroup& group);
  // False when the receive thread did not end in time (see Thread::Join).
  bool Stop();

 private:
  SOCKET MakeSocket(const LiveStreamGroup& group);
  void ReceiveDatagrams(SOCKET socket);

  DatagramHandler handler_;
  HANDLE stopEvent_;
  std::atomic<bool> open_{false};
  Thread receiveThread_;
};

}  // namespace ferrylink
