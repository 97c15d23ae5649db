#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AviRecorder.h"
#include "CameraAudio.h"
#include "CameraLink.h"
#include "CameraParams.h"
#include "DeviceCallbackBlocks.h"
#include "DeviceConfig.h"
#include "DeviceInfo.h"
#include "HttpDeviceContext.h"
#include "NamedMutex.h"

namespace bseries {

class CHttpCameraModule;
class CDDJpgVideo;

// How a session reaches its module object's event and alarm callbacks.
using EventTrampoline = void (*)(int channel, DeviceEventRecord* record, int reserved, int value,
                                 CHttpCameraModule* module);
using AlarmTrampoline = void (*)(int channel, int alarmType, void* data, int length, CHttpCameraModule* module);

enum SessionState : uint32_t {
  kSessionIdle = 1,
  kSessionRefused = 3,
  kSessionReconnecting = 7,  // in the lower 16 bits; the upper ones carry the attempt value
  kSessionConnected = 9,
  kSessionVideo = 10,
};

// What a camera-parameter read reports besides the cache: the picture output's on-screen flags
// and text position.
struct CameraParamReport {
  CameraParamCache values;
  unsigned osdFlags = 0;
  int osdPosition = 0;
};

// One logged-in camera: its device info, the callbacks that report to the client, the link that
// carries its channels and the picture output that draws into the client's window. The link
// reports through link codes, which the session turns into client events and alarms. The
// session also records (its recorder), talks and listens (its audio object) and reads and
// writes the camera's settings over CGI.
class CHttpCameraSession : private RecorderHost,
                           private TalkPacketSink,
                           public std::enable_shared_from_this<CHttpCameraSession> {
 public:
  static constexpr size_t kSnapshotBytes = 1048576;

  explicit CHttpCameraSession(const RecordingRates& rates);
  ~CHttpCameraSession();
  CHttpCameraSession(const CHttpCameraSession&) = delete;
  CHttpCameraSession& operator=(const CHttpCameraSession&) = delete;

  // Resolution, reachability test and CGI login probe: 1 logged in, 0 not.
  int Login(const char* user, const char* password, const char* host, unsigned short port);

  // Starting, stopping and closing the session run one at a time. A stop or a close ends a
  // start in progress first, so it never waits for a camera that does not answer.
  //
  // Each login that takes the session over starts a new generation. A handle names the
  // generation it was issued for: live video started and stopped and logins closed through an
  // older handle reach nothing, and neither do callbacks of links an older login started.
  uint32_t Generation() const { return generation_; }
  // For a new login: calls retire (which retires the last login's handle), closes what the last
  // login left (as CloseLogin does) and starts a new generation. False (and nothing done) when
  // the session is not closed: another login took it over first.
  bool TakeOver(const std::function<void()>& retire);
  // 1 when the link started; 0 also for an older generation.
  int RealPlay(HWND window, uint32_t generation);
  // 1 link started, -2 link failed (or was stopped while it started), -1 no window.
  int StartLive();
  // 1; 0 for an older generation.
  int StopRealPlay(uint32_t generation);
  // Stops everything the session runs and forgets the camera, its channel and its callbacks, so
  // a later login that reuses the object carries nothing of this one; then, still in turn with
  // every start, stop and take-over, calls release (which hands the session to the free list).
  // False (and nothing done) for an older generation.
  bool CloseLogin(uint32_t generation, const std::function<void()>& release);
  void SetDrawWnd(HWND window);
  // False (and nothing set) for an older generation.
  bool SetEventTarget(unsigned channel, EventTrampoline trampoline, CHttpCameraModule* module,
                      uint32_t generation);
  bool SetAlarmTarget(unsigned channel, AlarmTrampoline trampoline, CHttpCameraModule* module,
                      uint32_t generation);
  // The module object goes away: nothing may call back into it.
  void ForgetModule(const CHttpCameraModule* module);
  // Kept for the next link when no link exists yet.
  void SetReconnect(unsigned pacing);
  int SendKeepAlive();
  // Frames per second since the last call; reset to 0.
  int TakeRate();
  // Pictures the link delivered since the session was made (what a benchmark counts).
  long PicturesReceived() const { return picturesReceived_; }
  bool Recording() const { return recording_; }
  uint32_t State() const { return state_; }
  // Low four bits: the on-screen-display flags used when live video starts.
  void SetPictureMode(uint8_t mode);
  DeviceInfo Info() const;
  std::shared_ptr<CDDJpgVideo> PictureOutput() const;

  // Pan, tilt, zoom and presets as decoder-control requests.
  int PtzCommand(int operation, unsigned preset, int oneStep);
  int PtzPatrol(int onSwitch);
  int PtzCenter();
  // 1 sent; -2 live video never started; -1 no address or port; -3 no connection; -5 not sent.
  int SendDecoderControl(int command, int oneStep, const DeviceInfo& info);

  // Asks the camera for its brand; the result is BrandMatches(). Returns -1.
  int CheckBrand();
  bool BrandMatches() const { return brandMatch_; }

  // Recording into AVI files: 1 started or already recording; 0 no live video; -3 no picture
  // within 2 seconds; -4 the file could not be made or the last recording has not ended.
  int StartRecord(const std::string& path, int seconds);
  int StopRecord();
  // The newest picture as a JPEG file: 1 written, 0 no picture or the file failed.
  int CaptureJPEGPicture(const char* path);

  // Listening: 0 done; -2 channel not 0; -1 no live video; or the camera's refusal.
  int SetMute(unsigned channel, unsigned value);
  int StartVoiceCom();
  int StopVoiceCom();

  // Configuration over CGI (config types and records of the device API).
  int GetConfig(unsigned type, void* record, unsigned size);
  int SetConfig(unsigned type, const void* record, unsigned size);
  // 1 read (or not a B-series camera); -2 no reply; -3 refused. Fills the cache.
  int ReadCameraParams(CameraParamReport* report);

  // Second of the last keepalive, for the library's keepalive thread.
  std::atomic<uint32_t> lastKeepAliveSecond{0};

 private:
  // The user value of a link's callbacks: the session and the generation that started the link.
  struct LinkTicket {
    CHttpCameraSession* session;
    uint32_t generation;
  };
  // The ticket's session while it serves the ticket's generation, else null.
  static CHttpCameraSession* Serving(void* ticket);
  static void OnLinkCode(uint32_t code, void* user);
  static void OnLinkFrame(const uint8_t* jpeg, size_t length, const FrameInfo& info, void* user);
  static void OnLinkAudio(const uint8_t* data, const AudioInfo& info, void* user);

  int StartLiveLocked();
  void CloseLocked();
  // Ends a link that is starting now: its waits for the camera end at once.
  void InterruptStart();

  void OnNetEvent(uint32_t code);
  void OnFrame(const uint8_t* jpeg, size_t length);
  void PostEvent(int code, int value);
  void PostAlarm(uint32_t linkCode);
  void Redraw();
  void StopConnection();
  // A stopped session keeps no decoded picture: a large one would hold its memory for good.
  void ReleasePicture();
  void Reset();
  void UpdateRate();
  void StoreSnapshot(const uint8_t* jpeg, size_t length);
  std::shared_ptr<CHttpCameraLink> Link() const;

  // RecorderHost
  RecordingRateSettings RecordRates() const override;
  std::string RecordRoot() const override;
  void OnRecordingEnded(bool done) override;
  // TalkPacketSink
  void SendTalkPacket(std::unique_ptr<TalkPacket> packet) override;

  std::shared_ptr<CAviRecorder> Recorder() const;
  std::shared_ptr<CCameraAudio> Audio(bool make);
  // Listening and talking off, on the camera and here.
  void StopAudio();

  // Configuration (SessionConfig.cpp).
  struct CameraOperation;
  int ApplyCameraParams(const CameraOperation& operation);
  int SendCameraRequest(const std::string& request);
  int ReadWifiScan(WifiScanResult* record);
  int ReadAlarm(AlarmConfig* record);
  int FactoryParams(FactoryConfig* record, bool read);
  int RestoreFactory();
  CameraParamCache Cache() const;

  // The process-wide lock of every camera's pictures, opened by name.
  NamedMutex frameLock_;
  // Serialises start, stop and close (see Generation).
  std::mutex lifecycleMutex_;
  std::atomic<uint32_t> generation_{1};
  bool closed_ = false;  // closed and not yet taken over
  std::atomic<bool> starting_{false};
  CHttpDeviceContext context_;
  std::mutex snapshotMutex_;
  std::mutex rateMutex_;

  mutable std::mutex infoMutex_;
  DeviceInfo info_{};

  std::atomic<uint32_t> state_{kSessionIdle};
  int rate_ = 0;
  ULONGLONG lastRateTick_ = 0;
  bool rateStarted_ = false;
  size_t lastFrameLength_ = 0;
  std::atomic<bool> recording_{false};
  std::atomic<HWND> window_{nullptr};

  std::mutex targetMutex_;
  int channel_ = 0;
  EventTrampoline eventTrampoline_ = nullptr;
  AlarmTrampoline alarmTrampoline_ = nullptr;
  CHttpCameraModule* module_ = nullptr;

  mutable std::mutex partsMutex_;
  std::shared_ptr<CHttpCameraLink> link_;
  std::shared_ptr<CDDJpgVideo> output_;
  std::shared_ptr<CAviRecorder> recorder_;
  std::shared_ptr<CCameraAudio> audio_;
  std::atomic<bool> talking_{false};

  mutable std::mutex cacheMutex_;
  CameraParamCache cache_;
  std::atomic<unsigned> reconnectPacing_{CHttpCameraLinkBase::kDefaultReconnectPacing};

  std::vector<uint8_t> snapshot1_;
  size_t snapshot1Length_ = 0;
  std::vector<uint8_t> snapshot2_;
  size_t snapshot2Length_ = 0;
  bool lastPictureRedrawn_ = false;
  std::atomic<long> picturesReceived_{0};  // shown again since it came (under the snapshot lock)
  SYSTEMTIME snapshotTime_{};

  std::atomic<int> lastPtzCommand_{0};
  std::atomic<bool> brandMatch_{false};
};

}  // namespace bseries
