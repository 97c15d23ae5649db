#pragma once
// What the pane tests share: a current folder whose "Yardmap.ini" serves series B with the B
// module, a visible parent window for the panes, and a live login to a fake B camera.
#include <windows.h>

#include <chrono>
#include <string>

#include "b_camera/FakeBCamera.h"
#include "mfc/MfcWindows.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

// The test's current folder while the object lives.
class BSeriesFolder {
 public:
  BSeriesFolder() {
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    previous_ = previous;
    testing_support::WriteFileBytes(folder_.File("Yardmap.ini"),
                                    "[DeviceType]\r\nDevice_Type=B\r\nDevice_B=B_QivSDK.dll\r\n");
    SetCurrentDirectoryA(folder_.Path().c_str());
  }
  ~BSeriesFolder() { SetCurrentDirectoryA(previous_.c_str()); }
  std::string File(const std::string& name) const { return folder_.File(name); }
  const std::string& Path() const { return folder_.Path(); }

 private:
  testing_support::TempDir folder_;
  std::string previous_;
};

class PaneParent : public CWnd {
 public:
  PaneParent() {
    CreateEx(0, nullptr, "pane host", WS_POPUP | WS_VISIBLE, 20, 20, 420, 460, nullptr, nullptr);
  }
  ~PaneParent() override { DestroyWindow(); }
};

// A login to a fake camera playing live in a window of its own (the camera takes PTZ and
// settings requests from a login that plays).
struct LiveBCamera {
  fakes::FakeBCamera camera;
  testing_support::TestWindow video{160, 120};
  LoginHandle handle = 0;

  // Logs in and waits for pictures; false when either fails.
  bool Start() {
    if (!camera.Listening()) return false;
    handle = CTRXM_SDKSet::Login('B', "127.0.0.1", "admin", "secret", camera.Port(), nullptr);
    if (handle == 0 || CTRXM_SDKSet::RealPlay(handle, video.Handle()) != 1) return false;
    return testing_support::WaitUntil([&] { return camera.FramesSent() > 0; },
                                      std::chrono::seconds(60));
  }
  ~LiveBCamera() {
    if (handle) {
      CTRXM_SDKSet::StopRealPlay(handle);
      CTRXM_SDKSet::Logout(handle);
    }
  }
};
