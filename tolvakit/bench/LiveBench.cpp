// The live path of tolvakit.dll: 640x480 MJPEG at 25 frames per second from fake cameras' sockets
// to windows on the screen, for one or many cameras at once, beside a bare libjpeg-turbo decode
// of the same pictures. Prints frames delivered, the process's CPU time per delivered frame
// (socket, parsing, decoding, time stamp and drawing, plus the fakes' sending) and the bare
// decode's time per frame.
// Usage: LiveBench [cameras] [seconds]
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "ICamera.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "support/TestWindow.h"

namespace {

class FrameCounter : public ICameraNotify {
 public:
  void OnVideoFrame(ICamera*, const unsigned char*, int) override {
    thread = GetCurrentThreadId();
    ++frames;
  }
  void OnAudioFrame(ICamera*, const unsigned char*, int) override {}
  void OnStatus(int) override {}
  std::atomic<long> frames{0};
  std::atomic<DWORD> thread{0};  // the camera's own thread
};

double ThreadSeconds(HANDLE thread) {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(thread, &created, &ended, &kernel, &user)) return 0;
  auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

double CpuSeconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

double BareDecodeMs(const std::string& jpeg, int rounds) {
  std::vector<uint8_t> out(640 * 480 * 3);
  LARGE_INTEGER from, to, frequency;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&from);
  for (int i = 0; i < rounds; ++i) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = &out[static_cast<size_t>(info.output_scanline) * info.output_width * 3];
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
  }
  QueryPerformanceCounter(&to);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  const int cameras = argc > 1 ? std::atoi(argv[1]) : 1;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (InitSdk(TOLVAKIT_SDK_VERSION) != 0) return 1;
  fakes::FrameStyle style;
  style.grain = 6;  // the 30 to 40 KB of a camera's picture
  style.barWidth = 40;

  std::vector<std::unique_ptr<fakes::FakeRtspCamera>> fakes;
  std::vector<std::unique_ptr<testing_support::TestWindow>> windows;
  std::vector<std::unique_ptr<FrameCounter>> counters;
  std::vector<ICamera*> sdk;
  const int side = cameras > 1 ? 160 : 640;
  for (int i = 0; i < cameras; ++i) {
    fakes.emplace_back(new fakes::FakeRtspCamera);
    fakes.back()->SetFrameStyle(style);
    fakes.back()->SetAccount("admin", "bench");
    windows.emplace_back(new testing_support::TestWindow(side, side * 3 / 4));
    counters.emplace_back(new FrameCounter);
    ICamera* camera = ICamera_CreateInstance();
    camera->SetNotify(counters.back().get());
    camera->SetMainWnd(windows.back()->Handle());
    CameraConnectInfo info{};
    std::snprintf(info.host, sizeof info.host, "127.0.0.1");
    info.port = fakes.back()->Port();
    std::snprintf(info.user, sizeof info.user, "admin");
    std::snprintf(info.password, sizeof info.password, "bench");
    camera->Open(&info);
    camera->Start();
    sdk.push_back(camera);
  }
  Sleep(3000);  // handshakes and the first pictures
  long before = 0;
  for (auto& counter : counters) before += counter->frames;
  std::vector<HANDLE> threads;
  for (auto& counter : counters) threads.push_back(OpenThread(THREAD_QUERY_INFORMATION, FALSE, counter->thread));
  auto cameraThreads = [&] {
    double total = 0;
    for (HANDLE thread : threads) total += thread ? ThreadSeconds(thread) : 0;
    return total;
  };
  const double cpuBefore = CpuSeconds();
  const double camerasBefore = cameraThreads();
  Sleep(static_cast<DWORD>(seconds) * 1000);
  const double cpu = CpuSeconds() - cpuBefore;
  const double cameraCpu = cameraThreads() - camerasBefore;
  for (HANDLE thread : threads)
    if (thread) CloseHandle(thread);
  long frames = -before;
  for (auto& counter : counters) frames += counter->frames;
  for (ICamera* camera : sdk) ICamera_DestroyInstance(camera);

  const double bare = BareDecodeMs(fakes::PaintFrame(style), 200);
  std::printf("cameras %d, %d s: %ld frames (%.1f per camera per second)\n", cameras, seconds, frames,
              static_cast<double>(frames) / cameras / seconds);
  std::printf("live path: %.3f ms CPU per frame on the cameras' threads (socket to window)\n",
              frames > 0 ? 1000.0 * cameraCpu / frames : 0.0);
  std::printf("whole process: %.3f ms CPU per frame (fakes, sound and Wine included)\n",
              frames > 0 ? 1000.0 * cpu / frames : 0.0);
  std::printf("bare decode of the same picture: %.3f ms per frame\n", bare);
  return 0;
}
