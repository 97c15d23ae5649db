#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "DeviceInfo.h"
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
};

// The B-series transport: a binary command channel ("MO_O") and a video channel ("MO_V"), both
// TCP connections to the camera's address and port, each read by a thread of its own, and a
// reconnect thread when the video stops. Threads hold a reference to the link, and every
// callback passes a gate that Stop closes, so nothing reaches the session once Stop returned.
class CHttpCameraLink : public CHttpCameraLinkBase,
                        public std::enable_shared_from_this<CHttpCameraLink>,
                        private VideoPacketSink,
                        private CommandPacketSink {
 public:
  enum Phase : int { kConnected = 0, kConnecting = 1, kStopped = 2, kReconnectingPhase = 3 };

  CHttpCameraLink();
  ~CHttpCameraLink() override;

  void SetFrameCallbacks(FrameCallback frame, AudioCallback audio, void* user);

  // 1 both channels up; -1 no host or port 0; -10 not a B-series device; else the failing step:
  // -3 connect failed, -4 not reachable or no socket, -5 send failed, -6 no reply in 5 s,
  // -7 refused at login step 1 or 3, -8 credentials refused.
  int Start() override;
  // Ends both channels and every thread of the link (bounded waits).
  void Stop() override;
  int SendKeepAlive() override;
  int SetListen(bool on) override;
  int SetTalk(bool on) override;
  int WriteVideo(const void* data, size_t length) override;

  // The camera refused the credentials: the session marks the link stopped.
  void MarkStopped() { phase_ = kStopped; }
  int Phase() const { return phase_; }

 private:
  int Connect();
  int ConnectCommand();
  int Reconnect();
  int ConnectVideo();
  int WaitReply(unsigned waitMs);
  int Switch(uint16_t onOp, uint16_t offOp, bool on);
  bool SendOnCommand(const std::vector<uint8_t>& packet);

  void RunVideo();
  void RunCommand();
  void RunReconnect();
  // >0 bytes read; 0 nothing within the wait but the connection is writable; -1 failure.
  int ReadWithin(std::atomic<SOCKET>& socket, std::atomic<uint32_t>& generation, uint8_t* buffer, size_t capacity,
                 DWORD waitMs);
  void CloseVideo();
  void CloseCommand();
  bool WaitStop(DWORD milliseconds);
  void WaitWhileRunning(WorkerThread& thread);

  void Raise(uint32_t code);
  void OnPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) override;
  void OnAudio(const uint8_t* data, const AudioInfo& info) override;
  void OnReply(uint16_t op, uint16_t status, uint32_t ticket) override;
  void OnAlarm(uint8_t kind) override;

  std::atomic<int> phase_{kConnected};
  FrameCallback frameCallback_ = nullptr;
  AudioCallback audioCallback_ = nullptr;
  void* frameUser_ = nullptr;

  std::atomic<SOCKET> commandSocket_{INVALID_SOCKET};
  std::atomic<SOCKET> videoSocket_{INVALID_SOCKET};
  std::atomic<uint32_t> commandGeneration_{0};
  std::atomic<uint32_t> videoGeneration_{0};
  std::mutex sendMutex_;

  WorkerThread videoThread_;
  WorkerThread commandThread_;
  WorkerThread reconnectThread_;
  HANDLE replyEvent_;
  HANDLE stopEvent_;
  std::atomic<uint16_t> replyStatus_{0};
  std::atomic<uint32_t> ticket_{0};

  DWORD framePacingMs_ = 35;
  ULONGLONG lastPacketTick_ = 0;

  // Alarms are debounced per link, so one camera's alarm never hides another's.
  bool alarmSeen_ = false;
  uint32_t lastAlarmSecond_ = 0;

  std::recursive_mutex gateMutex_;
  bool gateOpen_ = false;

  VideoAssembler video_;
  CommandAssembler command_;
  std::unique_ptr<uint8_t[]> videoRead_;
  std::unique_ptr<uint8_t[]> commandRead_;
};

}  // namespace bseries
