// Records an L camera through Switchyard and L_QivSDK.dll as the client does, into <folder>:
// live.avi (a 2-second request, so 5 seconds of pictures and, while listening, sound from the
// fake camera) and live.jpg (a snapshot). The host-side script reads both with ffprobe, ffmpeg
// and identify.
#include <windows.h>

#include <atomic>
#include <string>

#include "QivApi.h"
#include "l_camera/FakeLCamera.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

namespace {

std::atomic<int> g_done{0};
std::atomic<int> g_failed{0};

void __stdcall OnEvent(char, void* block, void*) {
  const auto* event = static_cast<const DeviceEventBlock*>(block);
  if (event->eventCode == DEV_EVENT_RECORD_DONE) ++g_done;
  if (event->eventCode == DEV_EVENT_RECORD_FAILED) ++g_failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = std::string(argv[1]) + "\\";
  if (!SetCurrentDirectoryA(folder.c_str())) return 3;
  if (!testing_support::WriteFileBytes(folder + "Yardmap.ini", "[DeviceType]\r\nDevice_Type=L\r\nDevice_L=L_QivSDK.dll\r\n"))
    return 4;
  unsigned char rates[4] = {3, 6, 10, 0};
  char address[] = "239.255.255.250";
  Qiv_Init(address, 8002, 10, rates);

  fakes::FakeLCamera camera;
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.barWidth = 24;
  camera.SetFrameStyle(style);
  camera.SetAudioPackets({std::string(512, '\x17'), std::string(512, '\x71')}, 500, true);
  testing_support::TestWindow window(320, 240);

  const LoginHandle handle = Qiv_Login('L', "127.0.0.1", "admin", "secret", camera.Port(), nullptr);
  if (!handle) return 5;
  Qiv_SetEventCallBack(handle, 1, &OnEvent, nullptr);
  if (Qiv_RealPlay(handle, window.Handle()) != 1) return 6;
  if (Qiv_SetMute(handle, 0, 1) != 0) return 7;
  if (!testing_support::WaitUntil([&] { return camera.FramesSent() > 5 && camera.AudioPacketsSent() > 2; })) return 8;

  std::string path = folder + "live.asf";
  if (Qiv_StartRecord(handle, &path[0], 0, 0, 2) != 1) return 9;
  if (!testing_support::WaitUntil([] { return g_done + g_failed > 0; }, std::chrono::milliseconds(15000))) return 10;
  std::string snapshot = folder + "live.jpg";
  const int captured = Qiv_CaptureJPEGPicture(handle, &snapshot[0]);
  Qiv_StopRealPlay(handle);
  if (g_failed) return 11;
  return captured == 1 ? 0 : 12;
}
