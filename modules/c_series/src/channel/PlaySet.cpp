#include "PlaySet.h"

#include "seams/LibraryMessageBox.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace cseries {
namespace {

// Frames, alarms and stops wake the delivery thread at once; with nothing to do it still looks
// in once a second. Every wake-up is a round trip to the Wine server, so a wall of 64 idle
// channels waking ten times a second cost a tenth of a core.
constexpr DWORD kIdleWaitMs = 1000;

std::mutex g_sdkMutex;
std::atomic<bool> g_sdkStarted{false};

// The SDK is started once per process; a refusal is shown and tried again by the next channel.
bool StartSdkOnce(const CameraFactory& factory) {
  std::lock_guard<std::mutex> hold(g_sdkMutex);
  if (g_sdkStarted) return true;
  if (factory.initSdk(TOLVAKIT_SDK_VERSION) != 0) {
    ShowLibraryMessageBox(nullptr, "Fail InitSdk(CPlaySet)!", "", MB_OK);
    return false;
  }
  g_sdkStarted = true;
  return true;
}

uint32_t NowSeconds() { return GetTickCount() / 1000; }

}  // namespace

CPlaySet::CPlaySet(const CameraFactory& factory) : factory_(factory), lastFrameTick_(GetTickCount()) {
  wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!StartSdkOnce(factory_)) return;
  camera_ = factory_.create();
  if (camera_) camera_->SetNotify(this);
}

CPlaySet::~CPlaySet() {
  // The delivery thread keeps a channel that is owned by shared pointers alive: for such a
  // channel it has ended here (or this runs on it, at its very end).
  if (Shutdown(kJoinWaitMs) && wake_) CloseHandle(wake_);
}

bool CPlaySet::Shutdown(DWORD ms) {
  ICamera* camera;
  {
    std::lock_guard<std::mutex> hold(cameraMutex_);
    camera = camera_;
    camera_ = nullptr;
    // A status report arriving meanwhile must not make a new camera.
    destroying_ = true;
  }
  // The camera's thread ends with the camera: no frame or status comes in after this.
  if (camera) {
    camera->Stop();
    factory_.destroy(camera);
  }
  running_ = false;
  return JoinDelivery(ms);
}

ICamera* CPlaySet::Camera(bool make) {
  std::lock_guard<std::mutex> hold(cameraMutex_);
  if (!camera_ && make && !destroying_ && g_sdkStarted) camera_ = factory_.create();
  return camera_;
}

void CPlaySet::SetCallbacks(VideoCallback video, StatusCallback status, void* user, std::weak_ptr<void> keeper) {
  std::lock_guard<std::mutex> hold(callbackMutex_);
  user_ = user;
  video_ = video;
  status_ = status;
  keeper_ = std::move(keeper);
  kept_ = !keeper_.expired();
}

template <typename Call>
void CPlaySet::CallUser(Call call) {
  std::shared_ptr<void> keep;
  void* user;
  {
    std::lock_guard<std::mutex> hold(callbackMutex_);
    user = user_;
    if (kept_) {
      // The user is held for the call: it cannot be freed while a callback runs in it, and one
      // already going away is not called.
      keep = keeper_.lock();
      if (!keep) return;
    }
  }
  call(user);
}

double CPlaySet::GetFrameRate() const {
  std::lock_guard<std::mutex> hold(rateMutex_);
  return frameRate_;
}

void CPlaySet::OnVideoFrame(ICamera*, const unsigned char* data, int length) {
  {
    std::lock_guard<std::mutex> hold(rateMutex_);
    const DWORD now = GetTickCount();
    const DWORD gap = now - lastFrameTick_;
    frameRate_ = gap == 0 ? 25.0 : 1.0 / (gap * 0.001);
    lastFrameTick_ = now;
  }
  if (!threadAlive_ || length <= 0) return;
  if (slots_.Put(data, static_cast<size_t>(length))) SetEvent(wake_);
}

void CPlaySet::OnStatus(int code) {
  const StatusCallback status = status_;
  switch (code) {
    case eWndMsg_Connected:
      if (status) CallUser([status](void* user) { status(0, kStatusRunning, user); });
      break;
    case eWndMsg_MotionDetect:
      if (!alarmPending_ && NowSeconds() > lastAlarmSecond_ + 2) {
        alarmPending_ = true;
        SetEvent(wake_);
      }
      if (status) CallUser([status](void* user) { status(0, kStatusRunning, user); });
      break;
    case eWndMsg_ConnectFail:
      Stop();
      if (status) CallUser([status](void* user) { status(0, kStatusConnectFailed, user); });
      break;
    default:
      break;
  }
}

bool CPlaySet::StartDelivery() {
  std::lock_guard<std::mutex> hold(threadMutex_);
  running_ = true;
  if (threadAlive_) return true;
  // The last delivery thread has said it is done and is ending; it keeps what it uses.
  if (thread_) CloseHandle(thread_);
  threadAlive_ = true;
  // A channel owned by shared pointers is kept alive by its delivery thread until it ends.
  std::shared_ptr<CPlaySet> self = weak_from_this().lock();
  thread_ = wvthread::StartThread("C-series delivery", [this, self] { DeliveryLoop(); }, &threadId_);
  if (!thread_) threadAlive_ = false;
  return thread_ != nullptr;
}

bool CPlaySet::JoinDelivery(DWORD ms) {
  HANDLE thread;
  DWORD id;
  {
    std::lock_guard<std::mutex> hold(threadMutex_);
    thread = thread_;
    id = threadId_;
    thread_ = nullptr;
  }
  if (!thread) return true;
  SetEvent(wake_);
  // On the delivery thread itself (its last reference to the channel let go) the loop is over.
  bool ended = id == GetCurrentThreadId() || WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
  if (!ended) wvthread::ReportLateThread("C-series delivery", ms);
  CloseHandle(thread);
  return ended;
}

void CPlaySet::DeliveryLoop() {
  for (;;) {
    while (slots_.DeliverOldest([this](const uint8_t* data, size_t length) {
      const VideoCallback video = video_;
      if (video) CallUser([video, data, length](void* user) { video(data, static_cast<int>(length), 0, user); });
    })) {
    }
    if (alarmPending_) {
      lastAlarmSecond_ = NowSeconds();
      const StatusCallback status = status_;
      if (status && running_) CallUser([status](void* user) { status(0, kStatusMotionAlarm, user); });
      alarmPending_ = false;
    }
    {
      std::lock_guard<std::mutex> hold(threadMutex_);
      if (!running_) {
        threadAlive_ = false;
        return;
      }
    }
    WaitForSingleObject(wake_, kIdleWaitMs);
  }
}

int CPlaySet::SetNotify(ICameraNotify* notify) {
  ICamera* camera = Camera(true);
  return camera ? camera->SetNotify(notify) : 0;
}

ICameraNotify* CPlaySet::GetNotify() {
  ICamera* camera = Camera(true);
  return camera ? camera->GetNotify() : nullptr;
}

int CPlaySet::SetMainWnd(HWND window) {
  ICamera* camera = Camera(true);
  return camera ? camera->SetMainWnd(window) : 0;
}

int CPlaySet::Open(const CameraConnectInfo* info) {
  ICamera* camera = Camera(true);
  return camera ? camera->Open(info) : 0;
}

int CPlaySet::Start() {
  ICamera* camera = Camera(true);
  if (!camera) return 0;
  const int result = camera->Start();
  // Without its delivery thread the channel would show nothing: the start fails.
  if (result == 0 && !StartDelivery()) {
    camera->Stop();
    return -1;
  }
  return result;
}

int CPlaySet::Close() {
  ICamera* camera = Camera(true);
  if (!camera) return 0;
  const int result = camera->Close();
  if (result == 0) {
    running_ = false;
    SetEvent(wake_);
  }
  return result;
}

int CPlaySet::Stop() {
  ICamera* camera = Camera(true);
  if (!camera) return 0;
  const int result = camera->Stop();
  if (result == 0) {
    running_ = false;
    SetEvent(wake_);
  }
  return result;
}

int CPlaySet::GetLastError() {
  ICamera* camera = Camera(true);
  return camera ? camera->GetLastError() : 0;
}

const char* CPlaySet::GetErrorText(int code) {
  ICamera* camera = Camera(true);
  return camera ? camera->GetErrorText(code) : nullptr;
}

int CPlaySet::Redraw() {
  ICamera* camera = Camera(true);
  return camera ? camera->Redraw() : 0;
}

int CPlaySet::SetMute(int mute) {
  ICamera* camera = Camera(true);
  return camera ? camera->SetMute(mute) : 0;
}

int CPlaySet::GetMute() {
  ICamera* camera = Camera(false);
  return camera ? camera->GetMute() : 0;
}

int CPlaySet::HasRight(const char* name) {
  ICamera* camera = Camera(false);
  return camera ? camera->HasRight(name) : 0;
}

int CPlaySet::PtzMove(const char* direction) {
  ICamera* camera = Camera(false);
  return camera ? camera->PtzMove(direction) : 0;
}

int CPlaySet::GetFps() {
  ICamera* camera = Camera(false);
  return camera ? camera->GetFps() : 0;
}

int CPlaySet::SetFps(int fps) {
  ICamera* camera = Camera(false);
  return camera ? camera->SetFps(fps) : 0;
}

SIZE CPlaySet::GetVideoSize() {
  ICamera* camera = Camera(false);
  return camera ? camera->GetVideoSize() : SIZE{0, 0};
}

int CPlaySet::SetVideoSize(int width, int height) {
  ICamera* camera = Camera(false);
  return camera ? camera->SetVideoSize(width, height) : 0;
}

int CPlaySet::GetLightMode() {
  ICamera* camera = Camera(false);
  return camera ? camera->GetLightMode() : 0;
}

int CPlaySet::SetLightMode(int mode) {
  ICamera* camera = Camera(false);
  return camera ? camera->SetLightMode(mode) : 0;
}

int CPlaySet::GetMirror(int* horizontal, int* vertical) {
  ICamera* camera = Camera(false);
  return camera ? camera->GetMirror(horizontal, vertical) : 0;
}

int CPlaySet::SetMirror(int horizontal, int vertical) {
  ICamera* camera = Camera(false);
  return camera ? camera->SetMirror(horizontal, vertical) : 0;
}

int CPlaySet::GetVideoColor(int* brightness, int* contrast, int* hue, int* saturation) {
  ICamera* camera = Camera(false);
  return camera ? camera->GetVideoColor(brightness, contrast, hue, saturation) : 0;
}

int CPlaySet::SetVideoColor(int brightness, int contrast, int hue, int saturation) {
  ICamera* camera = Camera(false);
  return camera ? camera->SetVideoColor(brightness, contrast, hue, saturation) : 0;
}

int CPlaySet::OnBoardResponse(const char* request, const char* response) {
  ICamera* camera = Camera(false);
  return camera ? camera->OnBoardResponse(request, response) : 0;
}

int CPlaySet::OnBoardNotify(const char* text) {
  ICamera* camera = Camera(false);
  return camera ? camera->OnBoardNotify(text) : 0;
}

}  // namespace cseries
