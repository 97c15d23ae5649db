// Records a camera through Switchyard and the series' module as the client does, into <folder>:
// live.avi (a 2-second request, so 5 seconds of pictures and sound from the fake camera) and
// live.jpg (a snapshot). Usage: <folder> B|L. The host-side script reads both files with
// ffprobe, ffmpeg and identify.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "ModuleProgram.h"
#include "QivApi.h"
#include "b_camera/FakeBCamera.h"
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

// letter: the series; soundBytes: the size of the camera's sound packets.
template <typename Camera>
int RecordLive(const std::string& folder, char letter, size_t soundBytes) {
  ModuleProgram program(letter, folder, 1);
  if (!program.Loaded()) return 4;

  Camera camera;
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.barWidth = 24;
  camera.SetFrameStyle(style);
  camera.SetAudioPackets({std::string(soundBytes, '\x17'), std::string(soundBytes, '\x71')}, 500, true);
  testing_support::TestWindow window(320, 240);

  const LoginHandle handle = program.LogIn(camera.Port());
  if (!handle) return 5;
  Qiv_SetEventCallBack(handle, 1, &OnEvent, nullptr);
  if (Qiv_RealPlay(handle, window.Handle()) != 1) return 6;
  if (Qiv_SetMute(handle, 0, 1) != 0) return 7;
  if (!testing_support::WaitUntil([&] { return camera.AudioPacketsSent() > 2; })) return 8;
  if (!program.WaitForPicture(handle, folder + "first.jpg")) return 8;

  std::string path = folder + "live.asf";
  if (Qiv_StartRecord(handle, &path[0], 0, 0, 2) != 1) return 9;
  if (!testing_support::WaitUntil([] { return g_done + g_failed > 0; }, std::chrono::milliseconds(40000))) return 10;
  std::string snapshot = folder + "live.jpg";
  const int captured = Qiv_CaptureJPEGPicture(handle, &snapshot[0]);
  Qiv_StopRealPlay(handle);
  if (g_failed) return 11;
  return captured == 1 ? 0 : 12;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string folder = std::string(argv[1]) + "\\";
  const std::string series = argv[2];
  int result = 2;
  if (series == "B") result = RecordLive<fakes::FakeBCamera>(folder, 'B', 160);
  if (series == "L") result = RecordLive<fakes::FakeLCamera>(folder, 'L', 512);
  // The files are complete: a kill while the process ends can no longer spoil them.
  if (result == 0) std::printf("live_record_sample: done\n");
  std::fflush(stdout);
  return result;
}
