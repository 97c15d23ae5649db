#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "CameraFactory.h"
#include "FrameSlots.h"
#include "ICamera.h"

namespace cseries {

// A session's bridge to one camera of the SDK. The camera calls the notify interface on its own
// thread; frames are copied into the slots there and handed to the session on the channel's
// delivery thread, which also passes on a pending motion alarm. Status reports go to the session
// at once, on the camera's thread. The camera's operations are offered under their own names.
// A channel owned by shared pointers is kept alive by its delivery thread while it runs, so a
// thread held up in a callback past the channel's end never reaches a freed channel.
class CPlaySet : public ICameraNotify, public std::enable_shared_from_this<CPlaySet> {
 public:
  // (frame, length, 0, user)
  using VideoCallback = void (*)(const uint8_t* data, int length, int reserved, void* user);
  // (0, value, user): 2 connected or motion, 18 connection failed, 0 a motion alarm is due.
  using StatusCallback = void (*)(int reserved, int value, void* user);

  static constexpr int kStatusRunning = 2;
  static constexpr int kStatusConnectFailed = 18;
  static constexpr int kStatusMotionAlarm = 0;

  // Starts the SDK once per process and makes the channel's camera; without a camera (the SDK
  // refused its start) the forwarding operations try to make one and fail.
  static constexpr DWORD kJoinWaitMs = 10000;

  explicit CPlaySet(const CameraFactory& factory = TolvakitCameras());
  ~CPlaySet() override;
  // Destroys the camera and ends the delivery thread, waiting up to ms for it; false when it
  // still runs (reported): it then ends on its own, keeping the channel. Later calls find no
  // camera.
  bool Shutdown(DWORD ms = kJoinWaitMs);
  CPlaySet(const CPlaySet&) = delete;
  CPlaySet& operator=(const CPlaySet&) = delete;

  // ICameraNotify, on the camera's thread.
  void OnVideoFrame(ICamera* camera, const unsigned char* data, int length) override;
  void OnAudioFrame(ICamera*, const unsigned char*, int) override {}
  void OnStatus(int code) override;

  // keeper, when given, owns user: each call holds it for the call's length and a user already
  // gone is not called.
  void SetCallbacks(VideoCallback video, StatusCallback status, void* user, std::weak_ptr<void> keeper = {});
  // Frames per second, from the gap between the last two frames.
  double GetFrameRate() const;
  uint64_t DroppedFrames() const { return slots_.Dropped(); }
  bool DeliveryRunning() const { return threadAlive_; }

  // The camera's operations. The first group makes a camera when there is none (0 when that
  // fails); the rest answer 0 without one.
  int SetNotify(ICameraNotify* notify);
  ICameraNotify* GetNotify();
  int SetMainWnd(HWND window);
  int Open(const CameraConnectInfo* info);
  int Start();
  int Close();
  int Stop();
  int GetLastError();
  const char* GetErrorText(int code);
  int Redraw();
  int SetMute(int mute);
  int GetMute();
  int HasRight(const char* name);
  int PtzMove(const char* direction);
  int GetFps();
  int SetFps(int fps);
  SIZE GetVideoSize();
  int SetVideoSize(int width, int height);
  int GetLightMode();
  int SetLightMode(int mode);
  int GetMirror(int* horizontal, int* vertical);
  int SetMirror(int horizontal, int vertical);
  int GetVideoColor(int* brightness, int* contrast, int* hue, int* saturation);
  int SetVideoColor(int brightness, int contrast, int hue, int saturation);
  int OnBoardResponse(const char* request, const char* response);
  int OnBoardNotify(const char* text);

 private:
  void DeliveryLoop();
  // The camera, made first when there is none and make is set.
  ICamera* Camera(bool make);
  // False when the thread could not start.
  bool StartDelivery();
  // False when the delivery thread still runs after ms (reported).
  bool JoinDelivery(DWORD ms);
  // Calls call(user) unless the user is going away (see SetCallbacks).
  template <typename Call>
  void CallUser(Call call);

  const CameraFactory& factory_;
  std::mutex cameraMutex_;
  ICamera* camera_ = nullptr;
  bool destroying_ = false;

  std::atomic<bool> running_{false};
  std::mutex threadMutex_;  // running_ against the delivery thread's end
  std::atomic<bool> threadAlive_{false};
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE wake_ = nullptr;  // a frame, an alarm or a stop wakes the delivery thread

  mutable std::mutex rateMutex_;
  DWORD lastFrameTick_;
  double frameRate_ = 0;

  std::atomic<VideoCallback> video_{nullptr};
  std::atomic<StatusCallback> status_{nullptr};
  std::mutex callbackMutex_;
  void* user_ = nullptr;
  std::weak_ptr<void> keeper_;
  bool kept_ = false;

  std::atomic<bool> alarmPending_{false};
  std::atomic<uint32_t> lastAlarmSecond_{0};

  FrameSlots slots_;
};

}  // namespace cseries
