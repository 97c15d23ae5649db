// A camera of tolvakit.dll against a standard RTSP server (not a camera of the SDK's dialect):
// the server answers OPTIONS, so the camera reports status 4; it refuses the camera's own
// requests (a SET_PARAMETER without a URL, a PLAY without a session), so the session never
// starts working; the camera must end such a session cleanly and connect again at its pace
// (not in a tight loop), and Close must return promptly.
// Usage: <port>. Exit 0 when all holds, 1 otherwise; prints what it saw.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "ICamera.h"

namespace {

class Statuses : public ICameraNotify {
 public:
  void OnVideoFrame(ICamera*, const unsigned char*, int) override {
    std::lock_guard<std::mutex> hold(mutex_);
    ++frames_;
  }
  void OnAudioFrame(ICamera*, const unsigned char*, int) override {}
  void OnStatus(int code) override {
    std::lock_guard<std::mutex> hold(mutex_);
    seen_.push_back({code, GetTickCount64()});
  }
  struct Seen {
    int code;
    ULONGLONG tick;
  };
  std::vector<Seen> Copy() {
    std::lock_guard<std::mutex> hold(mutex_);
    return seen_;
  }
  int Frames() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  int frames_ = 0;
};

int Count(const std::vector<Statuses::Seen>& seen, int code) {
  int n = 0;
  for (const auto& s : seen) n += s.code == code;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (InitSdk(TOLVAKIT_SDK_VERSION) != 0) return 3;
  ICamera* camera = ICamera_CreateInstance();
  Statuses statuses;
  camera->SetNotify(&statuses);
  CameraConnectInfo info{};
  std::snprintf(info.host, sizeof info.host, "127.0.0.1");
  info.port = std::atoi(argv[1]);
  std::snprintf(info.user, sizeof info.user, "admin");
  std::snprintf(info.password, sizeof info.password, "secret");
  if (camera->Open(&info) != 0 || camera->Start() != 0) return 4;

  // Three sessions: each answered OPTIONS, then ended.
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (Count(statuses.Copy(), eWndMsg_Connected) < 3 && GetTickCount64() < deadline) Sleep(50);
  const ULONGLONG closing = GetTickCount64();
  camera->Close();
  const ULONGLONG closeMs = GetTickCount64() - closing;
  ICamera_DestroyInstance(camera);

  const auto seen = statuses.Copy();
  std::printf("statuses:");
  for (const auto& s : seen) std::printf(" %d@%llu", s.code, static_cast<unsigned long long>(s.tick - seen.front().tick));
  std::printf("\nframes: %d, close: %llu ms\n", statuses.Frames(), static_cast<unsigned long long>(closeMs));

  bool ok = Count(seen, eWndMsg_Connected) >= 3 && Count(seen, eWndMsg_StartWorking) == 0 && closeMs < 10000;
  ULONGLONG last = 0;
  for (const auto& s : seen) {
    if (s.code != eWndMsg_Connected) continue;
    if (last && s.tick - last < 500) {
      std::printf("reconnected after only %llu ms\n", static_cast<unsigned long long>(s.tick - last));
      ok = false;
    }
    last = s.tick;
  }
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
