#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "CallbackGate.h"
#include "PlaybackProtocol.h"
#include "Replaycall.h"
#include "WireSocket.h"
#include "thread/OwnThread.h"

namespace replaycall {

// A login: the control connection, the thread that reads its replies and keeps it alive, and
// the list callbacks the replies go to. The thread keeps the session alive; the callbacks are
// reached only through the gate, which End shuts.
class ControlSession : public std::enable_shared_from_this<ControlSession> {
 public:
  explicit ControlSession(uint32_t id);
  ControlSession(const ControlSession&) = delete;
  ControlSession& operator=(const ControlSession&) = delete;

  // Connects and logs in; RC_OK starts the reader (RC_ERR_THREAD when it cannot start).
  int Login(const sockaddr_in& peer, const char* user, const char* password);
  // Closes the connection, shuts the gate and waits (bounded) for the reader: RC_OK, or
  // RC_ERR_WAIT when it was still inside a callback.
  int End();

  void SetDeviceListCallback(ReplaycallListCallBack callback, void* user);
  void SetRecordListCallback(ReplaycallListCallBack callback, void* user);
  void SetConnectTimeout(int seconds) { connectTimeoutMs_ = seconds * 1000; }
  long ConnectTimeoutMs() const { return connectTimeoutMs_; }
  const sockaddr_in& Peer() const { return peer_; }

  int RequestDeviceList();
  int Query(const RecordQuery& query);
  int Seek(uint32_t streamId, uint32_t percent);

  // A keepalive goes out when nothing else was sent for this long; the server ends a session
  // after 10 quiet seconds.
  static constexpr DWORD kKeepaliveMs = 5000;

 private:
  struct Listener {
    ReplaycallListCallBack callback = nullptr;
    void* user = nullptr;
  };

  int SendRequest(uint32_t command, uint32_t argument, uint32_t argument2, const void* payload, uint32_t length);
  void ReadReplies();
  bool ReadReply(const PlaybackPacketHeader& header);
  bool DeliverEntries(uint32_t length, uint32_t entrySize, uint32_t mostEntries, Listener (ControlSession::*which));
  bool Discard(uint32_t length);
  void KeepAliveWhenDue();

  const uint32_t id_;
  const long readTimeoutMs_;
  sockaddr_in peer_{};
  std::atomic<long> connectTimeoutMs_{5000};
  WireSocket socket_;
  std::mutex sendLock_;
  std::atomic<DWORD> lastSend_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> broken_{false};
  CallbackGate gate_;
  std::mutex listenerLock_;
  Listener devices_;
  Listener records_;
  wvthread::OwnThread reader_;
};

}  // namespace replaycall
