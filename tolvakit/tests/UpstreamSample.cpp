// A camera of tolvakit.dll fed by a standard RTSP server's packetisers: the fake camera speaks
// the SDK's dialect to the camera and passes the server's SDP and packets through. JPEG mode:
// the pictures decode to the server's colour bars and the sound comes out as PCM. H.264 mode:
// the access units are written to a file for ffmpeg to decode.
// Usage: jpeg <server port> | h264 <server port> <file for the units>. Exit 0 when all holds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ICamera.h"
#include "JpgDecoder.h"
#include "rtsp_camera/FakeRtspCamera.h"

namespace {

class Collector : public ICameraNotify {
 public:
  void OnVideoFrame(ICamera*, const unsigned char* data, int length) override {
    std::lock_guard<std::mutex> hold(mutex_);
    frames_.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  }
  void OnAudioFrame(ICamera*, const unsigned char* data, int length) override {
    std::lock_guard<std::mutex> hold(mutex_);
    sound_.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  }
  void OnStatus(int code) override {
    std::lock_guard<std::mutex> hold(mutex_);
    statuses_.push_back(code);
  }
  bool Wait(size_t frames, size_t sounds, DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(mutex_);
        if (frames_.size() >= frames && sound_.size() >= sounds) return true;
      }
      if (GetTickCount64() > deadline) return false;
      Sleep(20);
    }
  }
  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frames_;
  }
  std::vector<std::string> Sound() {
    std::lock_guard<std::mutex> hold(mutex_);
    return sound_;
  }
  std::vector<int> Statuses() {
    std::lock_guard<std::mutex> hold(mutex_);
    return statuses_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> frames_;
  std::vector<std::string> sound_;
  std::vector<int> statuses_;
};

bool Near(int value, int wanted) { return std::abs(value - wanted) <= 40; }

// The server's test pattern: colour bars; the first three (white, yellow, cyan) at mid height.
bool ShowsColourBars(const std::string& jpeg) {
  tolvakit::CJpgDecoder decoder;
  int32_t width = 640, height = 480;
  if (decoder.Decode(&width, &height, reinterpret_cast<const uint8_t*>(jpeg.data()),
                     static_cast<int32_t>(jpeg.size())) != 0 || width != 640 || height != 480) {
    std::printf("picture does not decode at 640x480 (%dx%d)\n", width, height);
    return false;
  }
  const uint8_t* rows = decoder.GetOutbox().Data();
  // Full bars in video range: 235 for on, 16 for off.
  const int wanted[3][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}};  // red, green, blue
  bool all = true;
  for (int bar = 0; bar < 3; ++bar) {
    const int x = 640 * (2 * bar + 1) / 14;
    const uint8_t* pixel = rows + (static_cast<size_t>(height / 2) * width + x) * 3;  // blue, green, red
    std::printf("bar %d: %d,%d,%d\n", bar, pixel[2], pixel[1], pixel[0]);
    all = all && Near(pixel[2], wanted[bar][0]) && Near(pixel[1], wanted[bar][1]) && Near(pixel[0], wanted[bar][2]);
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const bool h264 = std::strcmp(argv[1], "h264") == 0;
  if (h264 && argc < 4) return 2;
  fakes::FakeRtspCamera fake(h264 ? fakes::RtspVideo::kH264 : fakes::RtspVideo::kJpeg);
  fake.SetAccount("admin", "pw");
  fake.SetUpstream(static_cast<unsigned short>(std::atoi(argv[2])));
  if (InitSdk(TOLVAKIT_SDK_VERSION) != 0) return 3;
  ICamera* camera = ICamera_CreateInstance();
  Collector collector;
  camera->SetNotify(&collector);
  CameraConnectInfo info{};
  std::snprintf(info.host, sizeof info.host, "127.0.0.1");
  info.port = fake.Port();
  std::snprintf(info.user, sizeof info.user, "admin");
  std::snprintf(info.password, sizeof info.password, "pw");
  if (camera->Open(&info) != 0 || camera->Start() != 0) return 4;
  const bool arrived = collector.Wait(h264 ? 60 : 10, 10, 60000);
  camera->Close();
  ICamera_DestroyInstance(camera);

  const auto frames = collector.Frames();
  const auto sound = collector.Sound();
  std::printf("frames %zu, sound blocks %zu, upstream: %s\n", frames.size(), sound.size(),
              fake.UpstreamProblem().empty() ? "ok" : fake.UpstreamProblem().c_str());
  bool ok = arrived;
  // 16-bit PCM, two bytes for each mu-law byte of the server's packets (which it sizes itself).
  for (const std::string& block : sound)
    if (block.empty() || block.size() % 2 != 0) {
      std::printf("a sound block of %zu bytes\n", block.size());
      ok = false;
    }
  bool audible = false;
  for (const std::string& block : sound)
    for (size_t i = 0; i + 1 < block.size(); i += 2)
      audible |= std::abs(static_cast<int16_t>(static_cast<uint8_t>(block[i]) | block[i + 1] << 8)) > 1000;
  if (!audible) std::printf("the sound is silent\n");
  ok = ok && audible;
  if (!h264) {
    ok = ok && !frames.empty() && ShowsColourBars(frames.back());
  } else {
    FILE* file = std::fopen(argv[3], "wb");
    if (!file) return 5;
    for (const std::string& unit : frames) std::fwrite(unit.data(), 1, unit.size(), file);
    std::fclose(file);
    for (const std::string& unit : frames)
      if (unit.compare(0, 4, std::string("\0\0\0\1", 4)) != 0) ok = false;
  }
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
