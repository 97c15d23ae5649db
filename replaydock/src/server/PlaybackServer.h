#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ListedPaths.h"
#include "PendingConnections.h"
#include "PlaybackProtocol.h"
#include "RefusalBackoff.h"
#include "Replaydock.h"
#include "thread/ThreadHandles.h"

namespace replaydock {

// A logged-in client's control connection.
struct ControlSlot {
  bool closed = true;
  SOCKET socket = INVALID_SOCKET;  // INVALID_SOCKET: free
  uint32_t peer = 0;               // the client's IPv4 address
};

// One play or download stream.
struct StreamSlot {
  enum Mode { kNeverUsed = 0, kFinished = 1, kPlay = 2, kDownload = 4 };
  bool stopped = true;
  int mode = kNeverUsed;
  SOCKET socket = INVALID_SOCKET;  // INVALID_SOCKET: free
  uint32_t peer = 0;               // address of the client that opened it
  // Seek and position requests wait apart, so a position request never hides a seek.
  bool seekPending = false;
  uint32_t seekPercent = 0;
  bool positionPending = false;
  uint32_t position = 0;  // percent of the current file, as last asked for
  bool byTime = false;
  RecordQuery query{};
  std::string path;  // the file being streamed
};

struct ServerCallbacks {
  ReplaydockAuthCallBack auth = nullptr;
  void* authUser = nullptr;
  ReplaydockDevListQueryCallBack deviceList = nullptr;
  void* deviceListUser = nullptr;
  ReplaydockRecQueryCallBack recordQuery = nullptr;
  void* recordQueryUser = nullptr;
};

// One playback server: its settings, its listener and the slots of its sessions and streams.
// Its threads hold it by shared pointer, so it lives until the last of them ends.
class PlaybackServer : public std::enable_shared_from_this<PlaybackServer> {
 public:
  static constexpr int kControlSlots = 100;
  static constexpr int kStreamSlots = PB_STREAM_IDS;
  // Streams an address may hold for each logged-in session it has open.
  static constexpr int kStreamsPerSession = 64;
  // Stop returns within this, its threads ended or not.
  static constexpr DWORD kStopWaitMs = 5000;

  explicit PlaybackServer(uint32_t id);
  ~PlaybackServer();
  PlaybackServer(const PlaybackServer&) = delete;
  PlaybackServer& operator=(const PlaybackServer&) = delete;

  uint32_t Id() const { return id_; }
  ReplaydockServer Handle() const { return reinterpret_cast<ReplaydockServer>(uintptr_t(id_)); }

  void SetAuthCallBack(ReplaydockAuthCallBack callBack, void* user);
  void SetDevListQueryCallBack(ReplaydockDevListQueryCallBack callBack, void* user);
  void SetRecQueryCallBack(ReplaydockRecQueryCallBack callBack, void* user);
  uint32_t SetConnectTimeout(int value);
  uint32_t Start(int port);
  // Wakes every session, stream and pending connection at once and waits for their threads
  // together, up to kStopWaitMs.
  uint32_t Stop();
  bool Running() const;
  // Waits a bounded time for every thread of the server to end.
  void WaitForThreads();

  // For the server's own threads.
  uint32_t TimeoutMs() const;
  ServerCallbacks Callbacks() const;
  ListedPaths& Listed() { return listed_; }
  PendingConnections& Pending() { return pending_; }
  RefusalBackoff& Refusals() { return refusals_; }
  std::mutex& Lock() { return lock_; }
  ControlSlot& Control(int index) { return controls_[index]; }
  StreamSlot& Stream(int index) { return streams_[index]; }
  // The open, logged-in control sessions of the peer (lock held by the caller).
  int SessionsOfLocked(uint32_t peer) const;
  bool HasSessionLocked(uint32_t peer) const { return SessionsOfLocked(peer) > 0; }
  bool RunningLocked() const { return !stopped_; }
  // Counts the sessions and streams set up, from 1.
  unsigned long long NextSetup() { return ++setups_; }

 private:
  void Listen(uint16_t port);
  SOCKET OpenListeningSocket(uint16_t port);
  void Accept(SOCKET listening);
  // Hands an accepted connection to a thread of its own; false when it is to be closed.
  bool StartConnection(SOCKET connection, uint32_t peer);
  void CloseSlotsLocked();

  const uint32_t id_;
  mutable std::mutex lock_;
  uint32_t timeoutMs_ = 5000;
  bool stopped_ = true;
  int port_ = 9000;
  ServerCallbacks callbacks_;
  ControlSlot controls_[kControlSlots];
  std::unique_ptr<StreamSlot[]> streams_;
  ListedPaths listed_;
  PendingConnections pending_;
  RefusalBackoff refusals_;

  HANDLE stopEvent_ = nullptr;
  HANDLE listenerDone_ = nullptr;
  std::atomic<int> threads_{0};
  // The same threads' handles: one that lowered the count may still be ending.
  wvthread::ThreadHandles threadHandles_;
  std::atomic<unsigned long long> setups_{0};
};

}  // namespace replaydock
