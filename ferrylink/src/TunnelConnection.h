#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace ferrylink {

class TunnelConnection;

// One outstanding overlapped operation of a connection. Receive and send each have their own,
// so a completion always knows what finished; while it is outstanding it holds a reference to
// its connection, which therefore outlives every operation it started.
struct IoContext {
  enum class Operation { Receive, Send };
  OVERLAPPED overlapped;
  Operation operation;
  std::shared_ptr<TunnelConnection> owner;
};

// One accepted local connection of a tunnel listener: at most one receive and one send
// outstanding, and a queue of what the relay returned for it.
class TunnelConnection : public std::enable_shared_from_this<TunnelConnection> {
 public:
  static constexpr size_t kReceiveSize = 1024;
  // What may wait for a local connection that reads slower than the relay sends (or not at
  // all): about 8 s of a live stream at 4 Mbit/s. Past it the connection is given up.
  static constexpr size_t kMostQueuedBytes = 4u << 20;

  // outstanding counts the listener's operations in flight; this connection adds to it for
  // each operation it posts, and the listener takes one off per completion it handles.
  TunnelConnection(SOCKET socket, std::atomic<long>& outstanding);
  ~TunnelConnection();
  TunnelConnection(const TunnelConnection&) = delete;
  TunnelConnection& operator=(const TunnelConnection&) = delete;

  void SetTag(uint32_t tag) { tag_ = tag; }
  uint32_t Tag() const { return tag_; }

  // Posts a receive of up to kReceiveSize bytes; false when closed or it could not be posted.
  bool PostReceive();
  const uint8_t* Received() const { return receiveArea_; }

  // Queues bytes to send; false when the connection is closed, its send could not start, or
  // more than kMostQueuedBytes would wait (the caller then closes the connection).
  bool QueueSend(const uint8_t* bytes, size_t length);

  enum class AfterSend { KeepOpen, Close, CloseGracefully };
  // Handles a finished send of sent bytes: sends the rest, or the next queued bytes. Asks for a
  // graceful close once everything queued behind a "Connection: close" response is out, and
  // the whole body that response declares.
  AfterSend CompleteSend(DWORD sent);

  // Cancels the outstanding operations, which then complete with an error, and closes the
  // socket (a graceful close sends what is buffered first). True when this call was the one
  // that closed it.
  bool Close(bool graceful);

 private:
  bool PostSendLocked();
  // Looks at the send that just finished for a "Connection: close" answer and its length.
  void NoteAnswerSent();

  std::atomic<long>& outstanding_;
  std::mutex lock_;
  SOCKET socket_;
  uint32_t tag_ = 0;
  bool closed_ = false;
  IoContext receive_{};
  IoContext send_{};
  uint8_t receiveArea_[kReceiveSize];
  std::deque<std::vector<uint8_t>> sendQueue_;
  size_t queuedBytes_ = 0;  // in sendQueue_
  std::vector<uint8_t> sending_;  // the send outstanding, whole
  size_t sendDone_ = 0;
  bool sendOutstanding_ = false;
  bool closeWhenSent_ = false;
  size_t bodyOwed_ = 0;  // body bytes of the closing answer still to come from the relay
};

}  // namespace ferrylink
