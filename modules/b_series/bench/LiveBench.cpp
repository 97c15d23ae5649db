// Cost of the live path: 640x480 MJPEG pictures from a fake camera (in a process of its own)
// through socket, assembly, decode, on-screen text and stretched drawing into windows, for 1
// and for 16 sessions, beside libjpeg's bare decode of the same pictures.
//
//   LiveBench.exe [seconds [phase [port]]]
//                               the benchmark: every phase, or one of decode, output, receive1,
//                               receive16, live1, live16, segmented1, segmented16 (default 10
//                               measured seconds each). The segmented phases take pictures that
//                               the camera sends in pieces, as real cameras and relays do. With a
//                               port, the live phases use the camera there (one started with
//                               --camera, on a Wine server of its own, so its requests are not
//                               counted as ours); else each phase starts its own.
//   LiveBench.exe --camera [rate [segmented|whole [port]]]
//                               the camera process (25 pictures a second to each session unless a
//                               rate is given; each picture in pieces of 1460 bytes with
//                               "segmented"): asked "port", prints its port, then answers
//                               "frames" with the number of pictures sent and "cpu" with its CPU
//                               seconds, until "quit"; on a given port (a camera that comes back
//                               where it was). The client wall's benchmark (wardvue/core/bench)
//                               uses it as its cameras too.
// The measured span of a live phase lies between the named events "wv-bench-measuring" and
// "wv-bench-measured" (for scripts/count-server-requests) and the lines "measuring ..." and
// "measured pictures=<n> cpu=<seconds> bare=<ms>" (for the X server's and wineserver's share).
// run-bench.sh runs it on two cores with Xvfb and adds what the X server and wineserver spend.
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "DDJpgVideo.h"
#include "HttpCameraModule.h"
#include "HttpCameraSession.h"
#include "HttpDeviceContext.h"
#include "OsdLayout.h"
#include "b_camera/FakeBCamera.h"
#include "b_camera/FramePainter.h"
#include "support/BenchCamera.h"
#include "support/MeasuredSpan.h"
#include "support/TestWindow.h"

using testing_support::ProcessCpuSeconds;

#include "../tests/WineFonts.h"

namespace {

constexpr int kCameraRate = 25;
constexpr size_t kSegmentBytes = 1460;  // one Ethernet frame's payload
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
constexpr uint8_t kTimeAndAddress = bseries::kOsdTimeBit | bseries::kOsdAddressBit;

fakes::FrameStyle BenchStyle() {
  fakes::FrameStyle style;
  style.background = 0x204060;
  style.bar = 0xF0F0F0;
  style.barWidth = 40;
  style.steps = 25;
  style.grain = 6;
  return style;
}

double Seconds(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return static_cast<double>(value.QuadPart) / 1e7;
}


double ThreadCpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  return Seconds(kernel) + Seconds(user);
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Cost {
  double wallMs;
  double cpuMs;
};

// libjpeg alone: the same pictures decoded into a 32-bit buffer, as the picture output asks.
Cost BareDecode(const std::vector<std::string>& frames, double seconds) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  std::vector<unsigned char> pixels(640 * 480 * 4);
  const double start = Now(), cpuStart = ThreadCpuSeconds();
  long count = 0;
  while (Now() - start < seconds) {
    const std::string& jpeg = frames[count % frames.size()];
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = &pixels[static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 4];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    ++count;
  }
  const Cost cost{(Now() - start) * 1000 / count, (ThreadCpuSeconds() - cpuStart) * 1000 / count};
  jpeg_destroy_decompress(&cinfo);
  return cost;
}

// The picture output alone, drawing into one window (decode, text, stretch).
Cost DrawOnly(const std::vector<std::string>& frames, uint8_t osdFlags, double seconds) {
  bseries::CHttpDeviceContext context(bseries::RecordingRates{3, 6, 10, 0});
  bseries::CDDJpgVideo output(&context);
  testing_support::TestWindow window(kWindowWidth, kWindowHeight);
  output.SetWindow(window.Handle());
  output.SetTexts("", "", "192.168.1.108", osdFlags);
  output.SetPositionMode(bseries::kOsdTopRight);
  const double start = Now(), cpuStart = ThreadCpuSeconds();
  long count = 0;
  while (Now() - start < seconds) {
    const std::string& jpeg = frames[count % frames.size()];
    output.Draw(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), nullptr);
    ++count;
  }
  GdiFlush();
  return Cost{(Now() - start) * 1000 / count, (ThreadCpuSeconds() - cpuStart) * 1000 / count};
}

// The picture output's steps apart, in one window: decoding into its bitmap alone, and drawing
// one decoded picture again and again, plain (the stretch) or with its text (text and stretch).
struct OutputSteps {
  Cost decode;
  Cost stretch;
  Cost textAndStretch;
};

OutputSteps MeasureOutputSteps(const std::vector<std::string>& frames, double seconds) {
  bseries::CHttpDeviceContext context(bseries::RecordingRates{3, 6, 10, 0});
  bseries::CDDJpgVideo output(&context);
  testing_support::TestWindow window(kWindowWidth, kWindowHeight);
  output.SetWindow(window.Handle());
  output.SetTexts("", "", "192.168.1.108", 0);
  output.SetPositionMode(bseries::kOsdTopRight);
  OutputSteps steps{};
  double start = Now(), cpuStart = ThreadCpuSeconds();
  long count = 0;
  while (Now() - start < seconds) {
    const std::string& jpeg = frames[count % frames.size()];
    output.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
    ++count;
  }
  steps.decode = Cost{(Now() - start) * 1000 / count, (ThreadCpuSeconds() - cpuStart) * 1000 / count};
  const std::string& jpeg = frames.front();
  const auto* bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
  for (uint8_t flags : {uint8_t(0), kTimeAndAddress}) {
    output.SetOsdFlags(flags);
    bseries::CDDJpgVideo::Decoded picture = output.Decode(bytes, jpeg.size());
    GdiFlush();
    start = Now();
    cpuStart = ThreadCpuSeconds();
    count = 0;
    while (Now() - start < seconds) {
      output.Show(picture, bytes, jpeg.size(), nullptr);
      ++count;
    }
    GdiFlush();
    (flags ? steps.textAndStretch : steps.stretch) =
        Cost{(Now() - start) * 1000 / count, (ThreadCpuSeconds() - cpuStart) * 1000 / count};
  }
  return steps;
}

// The fake camera in a process of its own, so its work is not counted as the module's.
class CameraProcess {
 public:
  // A camera already running at port, or (0) one of our own, sending pictures in pieces when
  // segmented.
  CameraProcess(unsigned short port, bool segmented) {
    if (port) {
      port_ = port;
      return;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    CreatePipe(&childIn, &toChild_, &inherit, 0);
    CreatePipe(&fromChild_, &childOut, &inherit, 0);
    SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command = std::string("\"") + path + "\" --camera " + std::to_string(kCameraRate) +
                          (segmented ? " segmented" : "");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
      process_ = process.hProcess;
      CloseHandle(process.hThread);
    }
    CloseHandle(childIn);
    CloseHandle(childOut);
    port_ = static_cast<unsigned short>(std::atoi(Ask("port").c_str()));
  }
  ~CameraProcess() {
    if (!process_) return;
    Ask("quit");
    if (process_) {
      WaitForSingleObject(process_, 5000);
      CloseHandle(process_);
    }
    CloseHandle(toChild_);
    CloseHandle(fromChild_);
  }
  unsigned short Port() const { return port_; }
  // Asked of the camera itself: Wine answers GetProcessTimes for the calling process only. A
  // camera of another server is not asked (0).
  double CpuSeconds() { return process_ ? std::atof(Ask("cpu").c_str()) : 0; }

 private:
  std::string Ask(const std::string& question) {
    const std::string line = question + "\n";
    DWORD done = 0;
    WriteFile(toChild_, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
    std::string answer;
    char c;
    while (ReadFile(fromChild_, &c, 1, &done, nullptr) && done == 1 && c != '\n') answer += c;
    return answer;
  }

  HANDLE process_ = nullptr;
  HANDLE toChild_ = nullptr;
  HANDLE fromChild_ = nullptr;
  unsigned short port_ = 0;
};

int RunCamera(int rate, bool segmented, unsigned short port) {
  fakes::FakeBCamera camera(port);
  camera.SetFrameRate(rate);
  camera.SetFrameStyle(BenchStyle());
  if (segmented) {
    camera.SetPacketCutter(
        [](uint32_t, const std::string& packet) {
          std::vector<std::string> pieces;
          for (size_t at = 0; at < packet.size(); at += kSegmentBytes) pieces.push_back(packet.substr(at, kSegmentBytes));
          return pieces;
        },
        0);
  }
  return testing_support::AnswerCameraQuestions(camera.Port(), [&] { return camera.FramesSent(); });
}

struct LiveResult {
  int sessions;  // 0: the phase could not start or received nothing
  double framesPerSecondEach;
  double cpuMsPerFrame;
  double cpuShare;        // this process's CPU seconds per wall second
  double cameraCpuShare;  // the camera process's
};

double g_bareDecodeMs = 0;  // what a measured phase compares with

LiveResult LivePath(int sessions, double seconds, bool draw, unsigned short port, bool segmented) {
  CameraProcess camera(port, segmented);
  std::vector<std::unique_ptr<testing_support::TestWindow>> windows;
  bseries::CHttpCameraModule module;
  std::vector<LoginHandle> handles;
  for (int i = 0; i < sessions; ++i) {
    windows.emplace_back(new testing_support::TestWindow(kWindowWidth, kWindowHeight));
    SetWindowPos(windows.back()->Handle(), nullptr, (i % 4) * kWindowWidth, (i / 4) * kWindowHeight, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const LoginHandle handle = module.Login("127.0.0.1", "admin", "secret", camera.Port(), nullptr);
    if (!handle) {
      std::fprintf(stderr, "login %d failed\n", i);
      return LiveResult{};  // the camera process ends with its owner: nothing keeps the script waiting
    }
    bseries::CHttpCameraModule::SessionOf(handle)->SetPictureMode(kTimeAndAddress);
    if (!module.RealPlay(handle, windows.back()->Handle())) {
      std::fprintf(stderr, "live video %d failed\n", i);
      return LiveResult{};
    }
    // Another window detaches the picture output: pictures are received, not drawn.
    if (!draw) module.SetDrawWnd(handle, GetDesktopWindow());
    handles.push_back(handle);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // every session streaming

  // Pictures the sessions received, whoever sent them.
  auto received = [&] {
    long total = 0;
    for (LoginHandle handle : handles) total += bseries::CHttpCameraModule::SessionOf(handle)->PicturesReceived();
    return total;
  };
  const long framesStart = received();
  const double start = Now(), cpuStart = ProcessCpuSeconds(), cameraStart = camera.CpuSeconds();
  testing_support::SleepMeasured(seconds, std::to_string(sessions) + " session(s)");
  const long frames = received() - framesStart;
  const double wall = Now() - start, cpu = ProcessCpuSeconds() - cpuStart;
  const double cameraCpu = camera.CpuSeconds() - cameraStart;
  testing_support::ReportMeasured(frames, cpu, g_bareDecodeMs);

  for (LoginHandle handle : handles) module.StopRealPlay(handle);
  if (frames <= 0) {
    std::fprintf(stderr, "no picture arrived while measuring\n");
    return LiveResult{};
  }
  return LiveResult{sessions, frames / wall / sessions, cpu * 1000 / frames, cpu / wall, cameraCpu / wall};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--camera") {
    return RunCamera(argc > 2 ? std::atoi(argv[2]) : kCameraRate, argc > 3 && std::string(argv[3]) == "segmented",
                     static_cast<unsigned short>(argc > 4 ? std::atoi(argv[4]) : 0));
  }
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::string only = argc > 2 ? argv[2] : "";
  const auto port = static_cast<unsigned short>(argc > 3 ? std::atoi(argv[3]) : 0);
  auto wanted = [&](const char* phase) { return only.empty() || only == phase; };
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const bool font = LoadGenericSansSerifFont();

  const std::shared_ptr<const std::vector<std::string>> frames = fakes::PaintFrames(BenchStyle());
  size_t bytes = 0;
  for (const std::string& frame : *frames) bytes += frame.size();
  std::printf("pictures: 640x480 JPEG, %zu bytes on average; window %dx%d; on-screen text %s\n",
              bytes / frames->size(), kWindowWidth, kWindowHeight, font ? "time and address" : "skipped (no font)");

  const Cost bare = BareDecode(*frames, wanted("decode") ? 3.0 : 1.0);
  g_bareDecodeMs = bare.cpuMs;
  if (wanted("decode"))
    std::printf("bare libjpeg decode:           %.3f ms wall, %.3f ms CPU per picture\n", bare.wallMs, bare.cpuMs);
  if (wanted("output")) {
    const Cost plain = DrawOnly(*frames, 0, 3.0);
    std::printf("picture output, no text:       %.3f ms wall, %.3f ms CPU per picture\n", plain.wallMs, plain.cpuMs);
    const Cost text = DrawOnly(*frames, kTimeAndAddress, 3.0);
    std::printf("picture output, time+address:  %.3f ms wall, %.3f ms CPU per picture\n", text.wallMs, text.cpuMs);
    const OutputSteps steps = MeasureOutputSteps(*frames, 3.0);
    std::printf("  its decode step:             %.3f ms wall, %.3f ms CPU per picture\n", steps.decode.wallMs,
                steps.decode.cpuMs);
    std::printf("  its stretch step:            %.3f ms wall, %.3f ms CPU per picture\n", steps.stretch.wallMs,
                steps.stretch.cpuMs);
    std::printf("  its text and stretch steps:  %.3f ms wall, %.3f ms CPU per picture (text alone %.3f)\n",
                steps.textAndStretch.wallMs, steps.textAndStretch.cpuMs,
                steps.textAndStretch.cpuMs - steps.stretch.cpuMs);
  }
  struct LivePhase {
    const char* name;
    int sessions;
    bool draw;
    bool segmented;
    const char* label;
  };
  const LivePhase phases[] = {{"receive1", 1, false, false, "receive only, "},
                              {"receive16", 16, false, false, "receive only, "},
                              {"live1", 1, true, false, "live path,    "},
                              {"live16", 16, true, false, "live path,    "},
                              {"segmented1", 1, true, true, "segmented,    "},
                              {"segmented16", 16, true, true, "segmented,    "}};
  for (const LivePhase& phase : phases) {
    if (!wanted(phase.name)) continue;
    const LiveResult live = LivePath(phase.sessions, seconds, phase.draw, port, phase.segmented);
    if (live.sessions == 0) continue;
    std::printf("%s %2d session(s): %.1f pictures/s each (camera sends %d), %.3f ms CPU per picture in this "
                "process (%.2fx bare decode); busy cores: this process %.2f, camera process %.2f\n",
                phase.label, live.sessions, live.framesPerSecondEach, kCameraRate, live.cpuMsPerFrame,
                live.cpuMsPerFrame / bare.cpuMs, live.cpuShare, live.cameraCpuShare);
  }
  return 0;
}
