// Makes files for the host-side checks: a recording made through Switchyard and C_QivSDK.dll
// with the real tolvakit from the fake RTSP camera (asked for as "live.asf" of three seconds,
// written as "live.avi" of five), and a snapshot "shot.jpg". Usage: cseries_record_sample <folder>
#include <windows.h>

#include <cstdio>
#include <string>

#include "CallbackLog.h"
#include "ModuleProgram.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string folder = argv[1];
  if (folder.back() != '\\') folder += '\\';
  fakes::FakeRtspCamera camera;
  camera.SetAccount("admin", "secret");
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.barWidth = 40;
  style.grain = 6;
  camera.SetFrameStyle(style);
  camera.SetFrameRate(15);
  testing_support::TempDir work;
  ModuleProgram program('C', work.Path(), 1);
  testing_support::TestWindow window(160, 120);
  CallbackLog log;

  const LoginHandle handle = Qiv_Login('C', "127.0.0.1", "admin", "secret", camera.Port(), nullptr);
  std::string shot = folder + "shot.jpg";
  if (!handle || !Qiv_SetEventCallBack(handle, 1, &CallbackLog::OnEvent, &log) ||
      !Qiv_RealPlay(handle, window.Handle()) || !program.WaitForPicture(handle, shot)) {
    std::fprintf(stderr, "no live pictures\n");
    return 3;
  }
  std::string recording = folder + "live.asf";
  if (Qiv_StartRecord(handle, &recording[0], 0, 0, 3) != 1 || !log.WaitForCount(DEV_EVENT_RECORD_DONE, 1, 60000)) {
    std::fprintf(stderr, "the recording did not end by itself\n");
    return 4;
  }
  Qiv_StopRealPlay(handle);
  Qiv_Logout(handle);
  return 0;
}
