#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "CameraFactory.h"
#include "ICamera.h"

// A camera of the SDK's interface inside the test: it records what the channel asks of it,
// answers Open and Start as told, and lets the test play the camera's thread (frames and
// status reports through the notify interface it was given).
class StubCamera : public ICamera {
 public:
  int SetNotify(ICameraNotify* notify) override {
    notify_ = notify;
    return 0;
  }
  ICameraNotify* GetNotify() override { return notify_; }
  int SetMainWnd(HWND window) override {
    window_ = window;
    return 0;
  }
  int Open(const CameraConnectInfo* info) override;
  int Start() override;
  int Close() override { return Record("Close"); }
  int Stop() override { return Record("Stop"); }
  int GetLastError() override { return 0; }
  const char* GetErrorText(int) override { return ""; }
  int Redraw() override { return 0; }
  int SetMute(int mute) override { return Record("SetMute " + std::to_string(mute)); }
  int GetMute() override { return 1; }
  int HasRight(const char*) override { return 1; }
  int PtzMove(const char* direction) override { return Record(std::string("PtzMove ") + direction); }
  int GetFps() override { return 25; }
  int SetFps(int fps) override { return Record("SetFps " + std::to_string(fps)); }
  SIZE GetVideoSize() override { return SIZE{width_, 240}; }
  int SetVideoSize(int width, int height) override {
    return Record("SetVideoSize " + std::to_string(width) + "x" + std::to_string(height));
  }
  int GetLightMode() override { return lightMode_; }
  int SetLightMode(int mode) override { return Record("SetLightMode " + std::to_string(mode)); }
  int GetMirror(int* horizontal, int* vertical) override {
    *horizontal = 1;
    *vertical = 0;
    return 0;
  }
  int SetMirror(int horizontal, int vertical) override {
    return Record("SetMirror " + std::to_string(horizontal) + "," + std::to_string(vertical)) == 0 ? mirrorResult_.load() : -1;
  }
  int GetVideoColor(int* brightness, int* contrast, int* hue, int* saturation) override {
    *brightness = 11;
    *contrast = 22;
    *hue = 33;
    *saturation = 44;
    return 0;
  }
  int SetVideoColor(int brightness, int contrast, int hue, int saturation) override {
    return Record("SetVideoColor b" + std::to_string(brightness) + " c" + std::to_string(contrast) + " h" +
                  std::to_string(hue) + " s" + std::to_string(saturation));
  }
  int OnBoardResponse(const char*, const char*) override { return 0; }
  int OnBoardNotify(const char*) override { return 0; }

  // The camera's thread, played by the test.
  void SendFrame(const std::string& frame) {
    notify_.load()->OnVideoFrame(this, reinterpret_cast<const unsigned char*>(frame.data()),
                                 static_cast<int>(frame.size()));
  }
  void SendStatus(int code) { notify_.load()->OnStatus(code); }

  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return calls_;
  }
  CameraConnectInfo LastOpen() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return lastOpen_;
  }
  HWND Window() const { return window_; }

  std::atomic<int> openResult_{0};
  std::atomic<int> startResult_{0};
  std::atomic<int> mirrorResult_{0};
  std::atomic<int> lightMode_{50};
  std::atomic<LONG> width_{320};

 private:
  int Record(const std::string& call) {
    std::lock_guard<std::mutex> hold(mutex_);
    calls_.push_back(call);
    return 0;
  }

  std::atomic<ICameraNotify*> notify_{nullptr};
  std::atomic<HWND> window_{nullptr};
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  CameraConnectInfo lastOpen_{};
};

// The factory of stub cameras: the last one made is the test's to drive.
const cseries::CameraFactory& StubCameras();
StubCamera* LastStubCamera();
// Makes the next SDK start fail (the identification refused).
void RefuseNextSdkStart(bool refuse);
