// DemoCamera.exe: the fake B-series camera as a program of its own, for trying the client by
// hand (scripts/run): a moving picture on a fixed loopback port with the usual account, until
// the program is ended. Every CGI request's first line is printed as it arrives (the password
// hidden), so whoever tries the client sees the PTZ moves, presets and settings reach the camera.
// Usage: DemoCamera [port]; the port defaults to 18081.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "b_camera/DemoPictures.h"
#include "b_camera/FakeBCamera.h"

namespace {

// The request line without its password's value.
std::string ShownRequestLine(const std::string& request) {
  std::string line = request.substr(0, request.find("\r\n"));
  for (size_t at = line.find("pwd="); at != std::string::npos; at = line.find("pwd=", at)) {
    at += 4;
    const size_t end = line.find_first_of("& ", at);
    line.replace(at, (end == std::string::npos ? line.size() : end) - at, "***");
  }
  return line;
}

}  // namespace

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
  camera.SetFrameStyle(fakes::DemoFrameStyle());
  camera.SetFrameRate(fakes::kDemoFramesPerSecond);
  std::printf("DemoCamera: listening on 127.0.0.1:%d, account %s\n", port, camera.Settings().user.c_str());
  std::fflush(stdout);
  size_t shown = 0;
  for (;;) {
    Sleep(200);
    const std::vector<std::string> requests = camera.Log().Bytes(fakes::Channel::kHttp);
    for (; shown < requests.size(); ++shown) std::printf("DemoCamera: %s\n", ShownRequestLine(requests[shown]).c_str());
    std::fflush(stdout);
  }
}
