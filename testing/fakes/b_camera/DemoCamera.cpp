// DemoCamera.exe: the fake B-series camera as a program of its own, for trying the client by
// hand (scripts/run): a moving picture on a fixed loopback port with the usual account, until
// the program is ended. Usage: DemoCamera [port]; the port defaults to 18081.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "b_camera/FakeBCamera.h"

int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 18081;
  if (port < 1 || port > 65535) {
    std::fprintf(stderr, "DemoCamera: %s is not a port number\n", argv[1]);
    return 1;
  }
  fakes::FakeBCamera camera(static_cast<unsigned short>(port));
  if (!camera.Listening()) {
    std::fprintf(stderr, "DemoCamera: port %d on 127.0.0.1 is taken; give another one\n", port);
    return 2;
  }
  fakes::FrameStyle style;
  style.background = 0x204060;
  style.bar = 0xF0C040;
  style.barWidth = 48;
  style.steps = 40;
  camera.SetFrameStyle(style);
  camera.SetFrameRate(10);
  std::printf("DemoCamera: listening on 127.0.0.1:%d, account %s\n", port, camera.Settings().user.c_str());
  std::fflush(stdout);
  for (;;) Sleep(INFINITE);
}
