// The live path of tolvakit.dll: 640x480 MJPEG at 25 pictures a second from an RTSP camera to
// windows on the screen (socket, interleaved RTP, JPEG assembly, decode, time stamp, drawing),
// for one camera in a 640x480 window or sixteen in 320x240 windows, beside a bare libjpeg-turbo
// decode of the same pictures; and what halftoned scaling costs over plain scaling.
//
//   TolvakitLiveBench.exe seconds cameras port
//       the cameras' sessions against the camera at port (the suite's fake camera, or the fake
//       in upstream mode passing on a standard RTSP server's stream); the measured span lies
//       between the named events "wv-bench-measuring" and "wv-bench-measured" (for
//       scripts/count-server-requests) and the lines "measuring ..." and
//       "measured pictures=<n> cpu=<seconds> bare=<ms>" (for the X server's and wineserver's
//       share, scripts/bench-env.sh).
//   TolvakitLiveBench.exe halftone seconds
//       a decoded 640x480 picture drawn into a 320x240 window, plain and halftoned.
//   TolvakitLiveBench.exe --camera [upstream-port]
//       the camera process: asked "port", prints its port, then answers "frames" and "cpu"
//       until "quit"; with an upstream port it passes on that server's stream.
// run-bench.sh runs these on two cores with a standard RTSP server from Debian.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "ICamera.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "support/BenchCamera.h"
#include "support/MeasuredSpan.h"
#include "support/TestWindow.h"

using testing_support::ProcessCpuSeconds;

namespace {

fakes::FrameStyle BenchStyle() {
  fakes::FrameStyle style;
  style.grain = 6;  // the 30 to 40 KB of a camera's picture
  style.barWidth = 40;
  return style;
}

double Seconds(const FILETIME& t) {
  return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

double ThreadCpuSeconds() {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  return Seconds(kernel) + Seconds(user);
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// libjpeg alone, into the 24-bit bottom-up order the SDK decodes into: CPU ms per picture.
double BareDecodeMs(const std::string& jpeg, int rounds) {
  std::vector<uint8_t> out(640 * 480 * 3);
  const double cpuStart = ThreadCpuSeconds();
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
      JSAMPROW row = &out[static_cast<size_t>(info.output_height - 1 - info.output_scanline) * info.output_width * 3];
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
  }
  return 1000.0 * (ThreadCpuSeconds() - cpuStart) / rounds;
}

class FrameCounter : public ICameraNotify {
 public:
  void OnVideoFrame(ICamera*, const unsigned char*, int) override { ++frames; }
  void OnAudioFrame(ICamera*, const unsigned char*, int) override {}
  void OnStatus(int) override {}
  std::atomic<long> frames{0};
};

int RunCamera(unsigned short upstream) {
  fakes::FakeRtspCamera camera;
  camera.SetFrameStyle(BenchStyle());
  camera.SetAccount("admin", "bench");
  if (upstream) camera.SetUpstream(upstream);
  return testing_support::AnswerCameraQuestions(camera.Port(), [&] { return camera.FramesSent(); });
}

int RunCameras(double seconds, int cameras, unsigned short port) {
  const double bare = BareDecodeMs(fakes::PaintFrame(BenchStyle()), 100);
  if (InitSdk(TOLVAKIT_SDK_VERSION) != 0) return 1;
  std::vector<std::unique_ptr<testing_support::TestWindow>> windows;
  std::vector<std::unique_ptr<FrameCounter>> counters;
  std::vector<ICamera*> sdk;
  const int width = cameras > 1 ? 320 : 640, height = width * 3 / 4;
  for (int i = 0; i < cameras; ++i) {
    windows.emplace_back(new testing_support::TestWindow(width, height));
    SetWindowPos(windows.back()->Handle(), nullptr, (i % 4) * width, (i / 4) * height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    counters.emplace_back(new FrameCounter);
    ICamera* camera = ICamera_CreateInstance();
    camera->SetNotify(counters.back().get());
    camera->SetMainWnd(windows.back()->Handle());
    CameraConnectInfo info{};
    std::snprintf(info.host, sizeof info.host, "127.0.0.1");
    info.port = port;
    std::snprintf(info.user, sizeof info.user, "admin");
    std::snprintf(info.password, sizeof info.password, "bench");
    camera->Open(&info);
    camera->Start();
    sdk.push_back(camera);
  }
  auto pictures = [&] {
    long total = 0;
    for (auto& counter : counters) total += counter->frames;
    return total;
  };
  // Every camera streaming (the standard server's sessions take a moment to set up).
  for (int i = 0; i < 300 && pictures() < 25L * cameras; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::seconds(1));

  const long before = pictures();
  const double start = Now(), cpuStart = ProcessCpuSeconds();
  testing_support::SleepMeasured(seconds, std::to_string(cameras) + " camera(s)");
  const long frames = pictures() - before;
  const double wall = Now() - start, cpu = ProcessCpuSeconds() - cpuStart;
  testing_support::ReportMeasured(frames, cpu, bare);
  for (ICamera* camera : sdk) ICamera_DestroyInstance(camera);
  if (frames <= 0) {
    std::printf("%d camera(s): no picture arrived while measuring\n", cameras);
    return 1;
  }
  std::printf("%2d camera(s) in %dx%d windows: %.1f pictures/s each (camera sends 25), %.3f ms CPU per picture in "
              "this process (%.2fx bare decode of %.3f ms); busy cores: this process %.2f\n",
              cameras, width, height, frames / wall / cameras, 1000 * cpu / frames, 1000 * cpu / frames / bare, bare,
              cpu / wall);
  return 0;
}

// The renderer's scaled draw, with both stretch modes: CPU ms per draw in this process.
double ScaledDrawMs(HWND window, const std::vector<uint8_t>& picture, int mode, double seconds) {
  BITMAPINFOHEADER format{};
  format.biSize = sizeof format;
  format.biWidth = 640;
  format.biHeight = 480;
  format.biPlanes = 1;
  format.biBitCount = 24;
  format.biCompression = BI_RGB;
  const double start = Now(), cpuStart = ThreadCpuSeconds();
  long draws = 0;
  while (Now() - start < seconds) {
    HDC dc = GetDC(window);
    SetStretchBltMode(dc, mode);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, 320, 240, 0, 0, 640, 480, picture.data(), reinterpret_cast<const BITMAPINFO*>(&format),
                  DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window, dc);
    ++draws;
  }
  GdiFlush();
  return 1000 * (ThreadCpuSeconds() - cpuStart) / draws;
}

int RunHalftone(double seconds) {
  testing_support::TestWindow window(320, 240);
  std::vector<uint8_t> picture(640 * 480 * 3);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
  const double plain = ScaledDrawMs(window.Handle(), picture, COLORONCOLOR, seconds);
  const double halftone = ScaledDrawMs(window.Handle(), picture, HALFTONE, seconds);
  std::printf("640x480 picture into a 320x240 window: plain %.3f ms, halftoned %.3f ms CPU per draw in this process "
              "(halftone costs %.3f ms more)\n",
              plain, halftone, halftone - plain);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--camera") return RunCamera(static_cast<unsigned short>(argc > 2 ? std::atoi(argv[2]) : 0));
  if (first == "halftone") return RunHalftone(argc > 2 ? std::atof(argv[2]) : 3.0);
  if (argc < 4) {
    std::fprintf(stderr, "usage: TolvakitLiveBench seconds cameras port | halftone seconds | --camera [upstream]\n");
    return 2;
  }
  return RunCameras(std::atof(argv[1]), std::atoi(argv[2]), static_cast<unsigned short>(std::atoi(argv[3])));
}
