#pragma once
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "CallbackSlot.h"
#include "DeviceConnection.h"
#include "LiveRecorder.h"
#include "thread/OwnThread.h"
#include "timing/PictureShowCap.h"
#include "PictureOutput.h"
#include "VxObject.h"

namespace vxsdk {

// One login: its connection to the device, kept by a link thread of its own that reads the
// device's replies, pictures and alarms, pings the device, and reconnects after a drop. Client
// threads send requests and wait for their replies. Events and alarms are called back on the
// link thread; so are pictures, which are drawn there too.
class DeviceSession : public VxObject, public std::enable_shared_from_this<DeviceSession> {
 public:
  DeviceSession(std::unique_ptr<DeviceTarget> target, std::unique_ptr<DeviceConnection> connection);
  ~DeviceSession() override;

  // Starts the link thread, once the session has its handle.
  bool Start();
  void Close() override;

  int SetConnectTime(unsigned ms);
  int SetReconnect(unsigned ms);
  int SetDisplayCallback(int on);

  int RealPlay(HWND window, const VX_PlayMode* mode);
  int StopRealPlay();
  int SetDrawWnd(HWND window);
  int PauseDecode();
  int ResumeDecode();

  // Sends a request and waits for its reply: the device's status, or VX_ERR_NOT_CONNECTED when
  // there is no connection or no reply came in time. reply gets the bytes after the status.
  int Request(uint16_t type, const std::string& payload, std::string* reply = nullptr);
  int GetConfig(unsigned identifier, void* record, unsigned size);

  int StartRecord(const std::string& path, int seconds);
  int StopRecord();
  int CapturePicture(const std::string& path) const { return output_.SaveBitmap(path); }
  int CaptureJpeg(const std::string& path) const;

  int GetState(unsigned what, int* state) const;
  int GetPlayRate(int* framesPerSecond, int* kilobitsPerSecond);
  int GetPicInfo(int* width, int* height) const;
  int SetVolume(int volume);
  int GetVolume(int* volume) const;
  int SetMute(unsigned mute);
  int GetMute(unsigned* mute) const;

  int StartTalk(unsigned value);
  int SendTalk(const unsigned char* data, int length, unsigned value);
  int StopTalk();

  CallbackSlot<VX_RealDataCallBack>& RealDataSlot() { return realData_; }
  CallbackSlot<VX_DecCallBack>& DecSlot() { return dec_; }
  CallbackSlot<VX_MessageCallBack>& MessageSlot() { return message_; }
  CallbackSlot<VX_DrawCallBack>& DrawSlot() { return draw_; }

 private:
  enum State { kOffline = 0, kConnected = 1, kLive = 2, kReconnecting = 3 };
  struct Pending {
    bool done = false;
    int status = 0;
    std::string reply;
  };

  void LinkLoop();
  void TryReconnect();
  void Drop();
  void Dispatch(const DeviceConnection::Message& message);
  void OnFrame(const std::string& payload);
  void OnAlarm(const std::string& payload);
  // Events 6 and 9 when a recording ended by its length or by a failed write.
  void ReportRecordingOutcome(LiveRecorder::Outcome outcome);
  void QueueEvent(int code);
  void DeliverQueuedEvents();
  std::shared_ptr<DeviceConnection> Current() const;
  void FinishPending(uint32_t sequence, int status, const std::string& reply);
  void FailAllPending();
  std::string PlayModePayload() const;

  std::unique_ptr<DeviceTarget> target_;
  mutable std::mutex connectionMutex_;
  std::shared_ptr<DeviceConnection> connection_;
  std::atomic<int> state_{kConnected};
  std::atomic<bool> stop_{false};
  HANDLE wake_ = nullptr;
  wvthread::OwnThread link_;
  std::atomic<unsigned> connectTimeMs_;
  std::atomic<unsigned> reconnectMs_;
  std::atomic<int> displayCallback_{0};

  // Only the link thread reads these two.
  ULONGLONG lastReceive_ = 0;
  ULONGLONG nextAttempt_ = 0;
  // When the last reconnection attempt began (0: none yet); the link thread's alone.
  ULONGLONG lastAttempt_ = 0;

  mutable std::mutex liveMutex_;
  bool live_ = false;
  bool awaitingFirstPicture_ = false;
  VX_PlayMode mode_{};
  std::atomic<bool> decodePaused_{false};
  std::atomic<uint32_t> picturesSinceStart_{0};
  // Pictures beyond what the window can show are dropped before decoding (link thread only).
  wvtiming::PictureShowCap showCap_;
  PictureOutput output_;
  mutable std::mutex lastPictureMutex_;
  std::string lastPicture_;

  std::atomic<uint64_t> pictures_{0};
  std::atomic<uint64_t> pictureBytes_{0};
  std::mutex rateMutex_;
  ULONGLONG rateTick_;
  uint64_t ratePictures_ = 0;
  uint64_t rateBytes_ = 0;
  int framesPerSecond_ = 0;
  int kilobitsPerSecond_ = 0;

  LiveRecorder recorder_;

  std::mutex requestMutex_;
  std::condition_variable replied_;
  uint32_t nextSequence_ = 16;
  std::map<uint32_t, std::shared_ptr<Pending>> pending_;

  std::mutex eventMutex_;
  std::deque<int> queuedEvents_;

  std::atomic<int> volume_{100};
  std::atomic<unsigned> mute_{0};
  std::atomic<bool> talking_{false};

  CallbackSlot<VX_RealDataCallBack> realData_;
  CallbackSlot<VX_DecCallBack> dec_;
  CallbackSlot<VX_MessageCallBack> message_;
  CallbackSlot<VX_DrawCallBack> draw_;
};

}  // namespace vxsdk
