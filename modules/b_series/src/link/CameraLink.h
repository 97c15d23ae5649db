#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceInfo.h"
#include "LinkSocket.h"
#include "OverlappedRead.h"
#include "RecursiveLock.h"
#include "StreamAssembly.h"
#include "WorkerThread.h"

namespace bseries {

// What a link reports to its session. Code 18 carries an attempt value in its upper 16 bits.
enum LinkCode : uint32_t {
  kLinkAlarmMotion = 0,
  kLinkAlarmInput = 1,
  kLinkVideoRunning = 2,
  kLinkReconnecting = 18,
  kLinkCredentialsRefused = 22,
  kLinkRefused = 24,
  kLinkRedraw = 33,
  kLinkAlarmOther = 255,
};
constexpr uint32_t kLinkReconnectFailed = (1u << 16) | kLinkReconnecting;

using LinkCodeCallback = void (*)(uint32_t code, void* user);
using FrameCallback = void (*)(const uint8_t* jpeg, size_t length, const FrameInfo& info, void* user);
using AudioCallback = void (*)(const uint8_t* data, const AudioInfo& info, void* user);

// One camera's live connection, as its session sees it. The base does nothing; each series'
// transport derives from it.
class CHttpCameraLinkBase {
 public:
  static constexpr unsigned kDefaultReconnectPacing = 5;

  virtual ~CHttpCameraLinkBase() = default;
  virtual int Start() { return 1; }
  virtual void Stop() {}
  virtual void SetDeviceInfo(const DeviceInfo& info);
  virtual int GetState() const { return active_ ? 1 : 0; }
  virtual int SendKeepAlive() { return 1; }
  virtual int SetListen(bool) { return 1; }
  virtual int SetTalk(bool) { return 1; }
  virtual int WriteVideo(const void*, size_t) { return 1; }

  void SetLinkCodeCallback(LinkCodeCallback callback, void* user);
  // Keeps what the callbacks' user value points to for as long as the link lives: a thread of a
  // stopped link may still hold the link.
  void KeepUserValue(std::shared_ptr<void> value) { userValue_ = std::move(value); }
  void SetReconnectPacing(unsigned pacing) { pacing_ = pacing; }
  unsigned ReconnectPacing() const { return pacing_; }

 protected:
  DeviceInfo CopyDeviceInfo() const;

  mutable std::mutex infoMutex_;
  DeviceInfo info_{};
  std::atomic<bool> reconnecting_{false};
  std::atomic<unsigned> pacing_{kDefaultReconnectPacing};
  std::atomic<bool> active_{false};
  LinkCodeCallback linkCallback_ = nullptr;
  void* linkUser_ = nullptr;
  std::shared_ptr<void> userValue_;
};

// The live connection of either series: a video connection that a thread of its own reads and
// that a reconnect thread re-establishes when it falls silent, and a second connection with a
// reader of its own (the B series' command channel, the L series' sound stream). What goes over
// them is the series' transport's (BinaryChannelLink.h, HttpStreamLink.h). Threads hold a
// reference to the link, and every callback passes a gate that Stop closes, so nothing reaches
// the session once Stop returned. A link starts once: Stop is final, also when it comes while
// the link is still starting on another thread (the start then fails at its next step).
class CHttpCameraLink : public CHttpCameraLinkBase, public std::enable_shared_from_this<CHttpCameraLink> {
 public:
  enum Phase : int { kConnected = 0, kConnecting = 1, kStopped = 2, kReconnectingPhase = 3 };

  CHttpCameraLink();
  ~CHttpCameraLink() override;

  void SetFrameCallbacks(FrameCallback frame, AudioCallback audio, void* user);

  // -1 no host or port 0; -3 started before or stopped; else the transport's connect result
  // (1 connected).
  int Start() override;
  // Ends both connections and every thread of the link (bounded waits).
  void Stop() override;
  int WriteVideo(const void* data, size_t length) override;

  // The camera refused the credentials: the session marks the link stopped.
  void MarkStopped() { phase_ = kStopped; }
  int Phase() const { return phase_; }

 protected:
  static constexpr uint16_t kVideoBudgetFirst = 36000;
  static constexpr uint16_t kSecondBudgetFirst = 36021;
  static constexpr uint16_t kBudgetLast = 46000;
  static constexpr size_t kVideoReadBytes = 8192;
  static constexpr size_t kSecondReadBytes = 1024;

  // The transport's part of Start, after the link was reset.
  virtual void ResetTransport() {}
  // Begins with Activate.
  virtual int Connect() = 0;
  // Re-establishes the connection after the video fell silent: >= 0 done, < 0 failed.
  virtual int Reconnect() = 0;
  // Sent when the link stops, before its connections close.
  virtual void SendStopNotice() {}
  // The video reader starts: nothing of an earlier connection stays buffered.
  virtual void ClearVideo() = 0;
  // A read from the video connection: false when it was dropped (it did not fit).
  virtual bool AppendVideo(const uint8_t* data, size_t length) = 0;
  virtual void ParseVideo() = 0;
  // Bytes of the video connection held after a parse: part of a picture still to come.
  virtual size_t VideoBuffered() const = 0;
  // A read from the second connection.
  virtual void OnSecondBytes(const uint8_t* data, size_t length) = 0;
  // The second connection's reader runs while the link is active and this holds.
  virtual bool KeepReadingSecond() const { return true; }

  // Makes the video socket, connects it, sends the request and starts the video reader:
  // 1, -3 no socket or no connection, -5 the request was not sent.
  int OpenVideo(const void* request, size_t length);
  // Reachability test, socket and connect of the second connection (its reader is not started):
  // 1, -4 not reachable or no socket, -3 no connection.
  int OpenSecond();
  // Starts the second connection's reader unless one runs (that one reads the new connection).
  void StartSecondReader();
  bool SendOnSecond(const void* data, size_t length);
  bool SecondOpen() const { return secondSocket_.IsOpen(); }
  // The first steps of every reconnect: phase 3, both connections closed once their readers have
  // left them, the host resolved again. False when the link stopped meanwhile.
  bool BeginReconnect(DeviceInfo* resolved);
  void CloseSecond();
  // Marks the link active, unless it was stopped meanwhile: false then.
  bool Activate();
  bool WaitStop(DWORD milliseconds);
  // Set while the link stops: waits for the camera end with it.
  HANDLE StopEvent() const { return stopEvent_; }
  void WaitWhileRunning(WorkerThread& thread);

  void Raise(uint32_t code);
  void DeliverPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info);
  void DeliverAudio(const uint8_t* data, const AudioInfo& info);
  bool HasFrameCallback() const { return frameCallback_ != nullptr; }

  std::atomic<int> phase_{kConnected};
  WorkerThread videoThread_;
  WorkerThread secondThread_;

 private:
  void RunVideo();
  void RunSecond();
  void RunReconnect();
  // While reconnecting without a connection: sleeps until the next attempt is due, a connection
  // comes or the link stops; the failed reads that sleep stands for.
  unsigned SleepDisconnected(unsigned failedReads, unsigned pacing);
  // >0 bytes read; 0 nothing within the wait but the connection is writable; -1 failure. Every
  // read has ended when this returns.
  int ReadWithin(LinkSocket& socket, OverlappedRead& read, uint8_t* buffer, size_t capacity, DWORD waitMs);
  // Makes a connected socket the link's, unless the link stopped meanwhile (it is closed then):
  // a connection never outlives a Stop that ran while it was being made.
  LinkSocket::Held Install(LinkSocket& link, SOCKET made);

  FrameCallback frameCallback_ = nullptr;
  AudioCallback audioCallback_ = nullptr;
  void* frameUser_ = nullptr;

  LinkSocket secondSocket_;
  LinkSocket videoSocket_;
  // Each connection has its own sender lock: a write that waits on one connection (talk sound
  // to a camera that reads slowly) never holds up the other (keepalives, switches).
  std::mutex secondSendMutex_;
  std::mutex videoSendMutex_;

  // Start and Stop decide the active flag and the connections under this lock.
  std::mutex lifeMutex_;
  bool started_ = false;
  std::atomic<bool> stopped_{false};

  WorkerThread reconnectThread_;
  HANDLE stopEvent_;
  HANDLE videoWake_;  // a connection was made or an attempt ended: the sleeping reader looks

  RecursiveLock gateMutex_;
  bool gateOpen_ = false;

  std::unique_ptr<uint8_t[]> videoRead_;
  std::unique_ptr<uint8_t[]> secondRead_;
};

// A new link of this build's transport.
std::shared_ptr<CHttpCameraLink> MakeSeriesLink();

}  // namespace bseries
