#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AviRecorder.h"
#include "CameraLogin.h"
#include "DeviceModule.h"
#include "PlaySet.h"
#include "LastJpegFrame.h"
#include "RtspJpgVideo.h"

namespace cseries {

class CRtspCameraModule;

// One camera of the module, made by Login and kept in the session list under its ID. It owns
// the channel to the SDK's camera (which draws the live picture into the session's window), the
// last frame for snapshots, the frame measurement and the recorder.
class CRtspCameraSession : public camshared::RecorderHost,
                           public std::enable_shared_from_this<CRtspCameraSession> {
 public:
  static constexpr size_t kSnapshotBytes = LastJpegFrame::kMostBytes;

  CRtspCameraSession(CameraLogin login, const camshared::RecordingRateSettings& rates,
                     const CameraFactory& cameras = TolvakitCameras());
  ~CRtspCameraSession() override;
  CRtspCameraSession(const CRtspCameraSession&) = delete;
  CRtspCameraSession& operator=(const CRtspCameraSession&) = delete;

  const CameraLogin& Login() const { return login_; }
  CPlaySet& Channel() { return *channel_; }
  bool LiveRequested() const { return liveRequested_; }
  const std::string& ExpectedBrand() const { return brand_; }

  // The callback link: both setters write the one channel value.
  void LinkEvents(CRtspCameraModule* module, unsigned channel);
  void LinkAlarms(CRtspCameraModule* module, unsigned channel);

  void SetDrawWnd(HWND window);
  // 0 started (the camera connects on its own thread); -1 no window; else the camera's refusal.
  int StartLive();
  void StopConnection();
  // Raised with the interface's event codes.
  void PostEvent(int code, int value);
  void PostAlarm(int kind);

  int StartRecord(const char* path, int seconds);
  int StopRecord();
  bool Recording() const { return recording_; }
  // Writes the last JPEG frame as received; false before any or when the file fails.
  bool SaveSnapshot(const char* path);
  int PlayRate() const;

  // Settings of the configuration requests.
  DWORD LastWifiSearch() const { return lastWifiSearch_; }
  void SetLastWifiSearch(DWORD tick) { lastWifiSearch_ = tick; }
  int CachedResolution() const { return cachedResolution_; }
  void SetCachedResolution(int index) { cachedResolution_ = index; }

  // RecorderHost.
  camshared::RecordingRateSettings RecordRates() const override { return rates_; }
  std::string RecordRoot() const override { return std::string(); }
  void OnRecordingEnded(bool done) override;

 private:
  static void OnFrameThunk(const uint8_t* data, int length, int reserved, void* user);
  static void OnStatusThunk(int reserved, int value, void* user);
  void OnFrame(const uint8_t* data, int length);
  void OnChannelStatus(int value);
  std::shared_ptr<camshared::CAviRecorder> Recorder();

  CameraLogin login_;
  const camshared::RecordingRateSettings rates_;
  const std::string brand_;
  std::atomic<bool> liveRequested_{false};
  std::atomic<HWND> window_{nullptr};

  std::atomic<CRtspCameraModule*> module_{nullptr};
  std::atomic<unsigned> channelValue_{0};
  std::atomic<bool> eventsLinked_{false};
  std::atomic<bool> alarmsLinked_{false};

  std::mutex partsMutex_;
  std::shared_ptr<CRtspJpgVideo> display_;
  std::shared_ptr<camshared::CAviRecorder> recorder_;

  LastJpegFrame snapshot_;

  std::atomic<uint32_t> frameCounter_{0};
  std::atomic<size_t> lastFrameLength_{0};
  std::atomic<bool> recording_{false};

  std::atomic<DWORD> lastWifiSearch_{0};
  std::atomic<int> cachedResolution_{0};

  // Ended first: its delivery thread calls into the session.
  std::shared_ptr<CPlaySet> channel_;
};

}  // namespace cseries
