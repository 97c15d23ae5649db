// What the module costs per frame and at rest, through stub cameras of the SDK's interface in
// this process (the SDK's own decoding and drawing are not part of it): 16 sessions at 25 frames
// a second of a 640x480 JPEG beside a bare copy and header read of the same frames, and 64
// started sessions without frames. Run by hand:
//   scripts/wine-run build/x86_64/bin/CSeriesBench.exe [sessions] [seconds] [idle sessions]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ModuleFixture.h"
#include "SessionList.h"
#include "b_camera/FramePainter.h"
#include "picture/JpegHeader.h"

namespace {

double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return value.QuadPart / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

double ThreadCpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  ULARGE_INTEGER k, u;
  k.LowPart = kernel.dwLowDateTime;
  k.HighPart = kernel.dwHighDateTime;
  u.LowPart = user.dwLowDateTime;
  u.HighPart = user.dwHighDateTime;
  return (k.QuadPart + u.QuadPart) / 1e7;
}

void __stdcall IgnoreEvent(char, void*, void*) {}

HWND MakeWindow() {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
}

std::vector<LoginHandle> StartSessions(cseries::CRtspCameraModule& module, int count, std::vector<StubCamera*>* cameras,
                                       HWND window) {
  std::vector<LoginHandle> handles;
  for (int i = 0; i < count; ++i) {
    const LoginHandle handle = module.Login("127.0.0.1", "admin", "pw", 9, nullptr);
    module.SetEventCallBack(handle, i, &IgnoreEvent, nullptr);
    module.RealPlay(handle, window);
    cameras->push_back(LastStubCamera());
    handles.push_back(handle);
  }
  return handles;
}

}  // namespace

int main(int argc, char** argv) {
  const int sessions = argc > 1 ? std::atoi(argv[1]) : 16;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  const int idleSessions = argc > 3 ? std::atoi(argv[3]) : 64;
  cseries::UseSessionCameras(StubCameras());
  HWND window = MakeWindow();
  fakes::FrameStyle style;
  style.grain = 6;  // a camera's 30 to 40 KB picture
  const std::string frame = fakes::PaintFrame(style);

  // The bare work: copy each frame and read its header.
  std::vector<uint8_t> copy(frame.size());
  const int bareFrames = 20000;
  const double bareStart = ThreadCpuSeconds();
  int width = 0, height = 0;
  for (int i = 0; i < bareFrames; ++i) {
    std::memcpy(copy.data(), frame.data(), frame.size());
    wvpicture::ReadJpegSize(copy.data(), copy.size(), &width, &height);
  }
  const double bareMs = (ThreadCpuSeconds() - bareStart) * 1000.0 / bareFrames;

  cseries::CRtspCameraModule module;
  // The feeding alone: the same frames to channels that were never started (taken in, measured
  // and dropped), the part of the figure below that a camera's thread would spend anyway.
  {
    std::vector<std::unique_ptr<FrameFeeder>> feeders;
    std::vector<LoginHandle> handles;
    std::vector<StubCamera*> cameras;
    for (int i = 0; i < sessions; ++i) {
      handles.push_back(module.Login("127.0.0.1", "admin", "pw", 9, nullptr));
      cameras.push_back(LastStubCamera());
    }
    const double start = ProcessCpuSeconds();
    for (StubCamera* camera : cameras) feeders.emplace_back(new FrameFeeder(camera, frame, 25));
    Sleep(seconds * 1000);
    int sent = 0;
    for (auto& feeder : feeders) sent += feeder->Sent();
    feeders.clear();
    std::printf("feeding %d channels that were never started: %.3f ms CPU per frame\n", sessions,
                (ProcessCpuSeconds() - start) * 1000.0 / sent);
    for (LoginHandle handle : handles) module.Logout(handle);
  }
  {
    std::vector<StubCamera*> cameras;
    std::vector<LoginHandle> handles = StartSessions(module, sessions, &cameras, window);
    std::vector<std::unique_ptr<FrameFeeder>> feeders;
    const double start = ProcessCpuSeconds();
    for (StubCamera* camera : cameras) feeders.emplace_back(new FrameFeeder(camera, frame, 25));
    Sleep(seconds * 1000);
    int sent = 0;
    for (auto& feeder : feeders) sent += feeder->Sent();
    feeders.clear();
    const double used = ProcessCpuSeconds() - start;
    std::printf("%d sessions, %d s, %zu-byte %dx%d frames: %d frames, %.3f ms CPU per frame (bare copy and header read "
                "%.3f ms)\n",
                sessions, seconds, frame.size(), width, height, sent, used * 1000.0 / sent, bareMs);
    for (LoginHandle handle : handles) module.Logout(handle);
  }
  {
    std::vector<StubCamera*> cameras;
    std::vector<LoginHandle> handles = StartSessions(module, idleSessions, &cameras, window);
    Sleep(1000);
    const double start = ProcessCpuSeconds();
    Sleep(seconds * 1000);
    const double used = ProcessCpuSeconds() - start;
    std::printf("%d started sessions without frames: %.2f%% of one core\n", idleSessions, used * 100.0 / seconds);
    for (LoginHandle handle : handles) module.Logout(handle);
  }
  DestroyWindow(window);
  return 0;
}
