/*
 * Runs one logged-in camera. StartLive opens the channel with the login's address and credentials,
 * and the channel then calls back through two static thunks. OnFrame offers each non-empty frame
 * to the snapshot store and hands it to the display together with the recorder; OnChannelStatus
 * turns channel states into events or alarms for the linked module. The recorder is created by
 * StartLive once a window is set, so recording depends on that call. partsMutex_ guards the
 * display and recorder pointers, and users work on copies of them.
 */
#include "RtspCameraSession.h"

#include <cstring>

#include "RtspCameraModule.h"
#include "DeviceBrand.h"

namespace cseries {
namespace {

constexpr int kMinRecordSeconds = 5;
constexpr int kStopRecordWaitPolls = 60;
constexpr DWORD kStopRecordPollMs = 50;

// The event codes the module passes on; others are dropped.
bool IsPassedEvent(int code) {
  switch (code) {
    case 0: case 2: case 6: case 9: case 18: case 19: case 22: case 25: case 27: case 28: case 29: case 32:
      return true;
    default:
      return false;
  }
}

// Cuts text that does not fit and always terminates it. size must be at least 1, because size - 1
// would wrap at 0.
void CopyText(char* out, size_t size, const std::string& text) {
  const size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

CRtspCameraSession::CRtspCameraSession(CameraLogin login, const camshared::RecordingRateSettings& rates,
                                       const CameraFactory& cameras)
    : login_(std::move(login)), rates_(rates), brand_(kDeviceBrandWord), channel_(std::make_shared<CPlaySet>(cameras)) {}

CRtspCameraSession::~CRtspCameraSession() {
  if (auto recorder = Recorder()) recorder->Stop();
  StopConnection();
  // No frame or status reaches the session after this: the channel calls only a session it
  // holds for the call, and one going away (this one) not at all. A delivery thread still in
  // a frame keeps the channel itself.
  channel_->Shutdown();
  channel_.reset();
}

// Returns a shared copy, so the caller can stop or start the recorder without holding partsMutex_,
// which OnFrame takes for each frame it draws.
std::shared_ptr<camshared::CAviRecorder> CRtspCameraSession::Recorder() {
  std::lock_guard<std::mutex> hold(partsMutex_);
  return recorder_;
}

// LinkAlarms writes the same module and channel fields, so the later of the two calls decides both
// for events and alarms.
void CRtspCameraSession::LinkEvents(CRtspCameraModule* module, unsigned channel) {
  channelValue_ = channel;
  module_ = module;
  eventsLinked_ = true;
}

void CRtspCameraSession::LinkAlarms(CRtspCameraModule* module, unsigned channel) {
  channelValue_ = channel;
  module_ = module;
  alarmsLinked_ = true;
}

void CRtspCameraSession::SetDrawWnd(HWND window) {
  window_ = window;
  channel_->SetMainWnd(window);
}

// Returns 0 once the channel has started, -1 without a window, and otherwise the channel's error
// code. Both failures also post an event.
int CRtspCameraSession::StartLive() {
  const HWND window = window_;
  if (!window) {
    PostEvent(DEV_EVENT_CONNECT_FAILED, -1);
    return -1;
  }
  liveRequested_ = true;
  {
    std::lock_guard<std::mutex> hold(partsMutex_);
    if (!display_) display_ = std::make_shared<CRtspJpgVideo>();
    if (!recorder_) recorder_ = std::make_shared<camshared::CAviRecorder>(*this);
    display_->Reset();
  }
  // State of an earlier run is cleared before the channel opens, so a snapshot cannot show a
  // picture from before this start.
  lastFrameLength_ = 0;
  snapshot_.Forget();
  frameCounter_ = 0;
  recording_ = false;
  ValidateRect(window, nullptr);
  // Set before Open, so a status raised while connecting already finds its receiver. The weak
  // reference requires the session to be owned by a shared_ptr.
  channel_->SetCallbacks(&OnFrameThunk, &OnStatusThunk, this, weak_from_this());

  CameraConnectInfo info;
  std::memset(&info, 0, sizeof info);
  CopyText(info.host, sizeof info.host, login_.connectAddress);
  info.port = login_.port;
  CopyText(info.user, sizeof info.user, login_.account);
  CopyText(info.password, sizeof info.password, login_.password);
  int result = channel_->Open(&info);
  if (result == 0) result = channel_->Start();
  // Wiped before the result is examined, so success and failure both clear this copy. login_ keeps
  // the password for the next start.
  SecureZeroMemory(info.password, sizeof info.password);
  if (result != 0) {
    PostEvent(DEV_EVENT_VIDEO_STOPPED, 0);
    return static_cast<int16_t>(result);
  }
  return 0;
}

void CRtspCameraSession::StopConnection() {
  channel_->Stop();
  if (auto recorder = Recorder()) recorder->Stop();
  // Waits at most 60 x 50 ms, or 3 seconds, for OnRecordingEnded to clear the flag, then goes on
  // regardless.
  for (int i = 0; i < kStopRecordWaitPolls && recording_; ++i) Sleep(kStopRecordPollMs);
  lastFrameLength_ = 0;
  frameCounter_ = 0;
}

void CRtspCameraSession::OnFrameThunk(const uint8_t* data, int length, int, void* user) {
  static_cast<CRtspCameraSession*>(user)->OnFrame(data, length);
}

void CRtspCameraSession::OnStatusThunk(int, int value, void* user) {
  static_cast<CRtspCameraSession*>(user)->OnChannelStatus(value);
}

void CRtspCameraSession::OnFrame(const uint8_t* data, int length) {
  if (!data || length <= 0) {
    snapshot_.Forget();
    return;
  }
  const size_t size = static_cast<size_t>(length);
  snapshot_.Offer(data, size);
  ++frameCounter_;
  // Frames of kSnapshotBytes or more are neither drawn nor recorded, though they are still counted
  // and offered to the snapshot.
  if (size < kSnapshotBytes) {
    std::shared_ptr<CRtspJpgVideo> display;
    std::shared_ptr<camshared::CAviRecorder> recorder;
    {
      std::lock_guard<std::mutex> hold(partsMutex_);
      display = display_;
      recorder = recorder_;
    }
    // A frame that cannot be measured or recorded (no memory for its copy) is one frame lost;
    // the camera's delivery thread goes on with the next.
    try {
      if (display) display->Draw(data, size, recorder.get());
    } catch (...) {
    }
  }
  lastFrameLength_ = size;
}

bool CRtspCameraSession::SaveSnapshot(const char* path) { return snapshot_.Save(path); }

void CRtspCameraSession::OnChannelStatus(int value) {
  switch (value) {
    case CPlaySet::kStatusMotionAlarm:
      PostAlarm(0);
      break;
    case CPlaySet::kStatusRunning:
      PostEvent(DEV_EVENT_VIDEO_RUNNING, 10);
      break;
    case CPlaySet::kStatusConnectFailed:
      PostEvent(DEV_EVENT_CONNECT_FAILED, -1);
      break;
    default:
      break;
  }
}

// Drops the event unless its code is on the passed list and a module is linked. Alarms do not go
// through that list.
void CRtspCameraSession::PostEvent(int code, int value) {
  CRtspCameraModule* module = module_;
  if (!IsPassedEvent(code) || !eventsLinked_ || !module) return;
  module->RaiseEvent(channelValue_, code, value);
}

void CRtspCameraSession::PostAlarm(int kind) {
  CRtspCameraModule* module = module_;
  if (!alarmsLinked_ || !module) return;
  const int type = kind == 0 ? DEV_ALARM_MOTION : kind == 1 ? DEV_ALARM_INPUT : DEV_ALARM_OTHER;
  module->RaiseAlarm(channelValue_, type);
}

int CRtspCameraSession::StartRecord(const char* path, int seconds) {
  std::string file = path ? path : "";
  // The search resumes four characters on, behind the replacement, so "a.asf" becomes "a.avi" and
  // the loop ends.
  for (size_t at = file.find(".asf"); at != std::string::npos; at = file.find(".asf", at + 4))
    file.replace(at, 4, ".avi");
  // Shorter requests, zero and negative ones included, are raised to 5 seconds.
  const int length = seconds < kMinRecordSeconds ? kMinRecordSeconds : seconds;
  std::shared_ptr<camshared::CAviRecorder> recorder = Recorder();
  if (!recorder) return 0;
  // A running recording counts as success; the new path and length are ignored.
  if (recorder->Recording()) return 1;
  // Set before the start: a recording that ends at once clears it again.
  recording_ = true;
  // The record thread keeps the session while it writes: it reports the end here.
  const int result = recorder->Start(file, length, weak_from_this().lock());
  if (result < 0) {
    recording_ = false;
    return result;
  }
  return 1;
}

// Succeeds even when no recorder exists. The flag is cleared first, so StopConnection does not
// wait for a recording that is being stopped here.
int CRtspCameraSession::StopRecord() {
  if (std::shared_ptr<camshared::CAviRecorder> recorder = Recorder()) {
    recording_ = false;
    recorder->Stop();
    recorder->Reset();
  }
  return 1;
}

void CRtspCameraSession::OnRecordingEnded(bool done) {
  recording_ = false;
  PostEvent(done ? DEV_EVENT_RECORD_DONE : DEV_EVENT_RECORD_FAILED, 0);
}

// Twice the channel's frame rate, with any fraction cut off after the doubling.
int CRtspCameraSession::PlayRate() const { return static_cast<int>(2.0 * channel_->GetFrameRate()); }

}  // namespace cseries
