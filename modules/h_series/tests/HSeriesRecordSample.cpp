// Makes files for the host-side checks: a recording of the fake H device made through
// Switchyard and the module ("live.asf", about three seconds), and a BMP snapshot of that
// recording played back by VXSDK ("played.bmp"). Usage: hseries_record_sample <folder>
#include <windows.h>

#include <cstdio>
#include <string>

#include "HSeriesProgram.h"
#include "h_device/FakeHDevice.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string folder = argv[1];
  if (folder.back() != '\\') folder += '\\';
  fakes::FakeHDevice device;
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.barWidth = 40;
  style.grain = 6;
  device.SetFrameStyle(style);
  device.SetFrameRate(20);
  testing_support::TempDir work;
  HSeriesProgram program(work.Path(), "H");
  testing_support::TestWindow window(160, 120);
  HBlockLog log;

  const LoginHandle handle = Qiv_Login('H', "127.0.0.1", "admin", "secret", device.Port(), nullptr);
  if (!handle || !Qiv_SetEventCallBack(handle, 1, &HBlockLog::OnEvent, &log) ||
      !Qiv_RealPlay(handle, window.Handle()) || !log.WaitForEvents(2, 1)) {
    std::fprintf(stderr, "no live pictures\n");
    return 3;
  }
  std::string recording = folder + "live.asf";
  if (!Qiv_StartRecord(handle, &recording[0], 2, 0, 3) || !log.WaitForEvents(6, 1)) {
    std::fprintf(stderr, "the recording did not end by itself: %s\n", Qiv_GetErrorMsg(handle));
    return 4;
  }
  Qiv_StopRealPlay(handle);

  const LoginHandle playback = Qiv_Playback('H', &recording[0], window.Handle());
  std::string snapshot = folder + "played.bmp";
  if (!playback || VX_SDK_CapturePicture(playback, &snapshot[0]) != VX_OK) {
    std::fprintf(stderr, "the recording does not play\n");
    return 5;
  }
  Qiv_Cleanup(0);
  return 0;
}
