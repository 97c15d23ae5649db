// DemoNvrAnswer.exe: the NVR side of the LAN search for scripts/run. The NVR client's search is
// pointed here through the search seam, and every search is answered with one NVR: the demo
// playback server at 127.0.0.1 and its port, so the client finds it as it would find an NVR on
// the LAN. Network settings sent to it are taken and changed nowhere. Runs until it is ended.
// Usage: DemoNvrAnswer <search port> <server port>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scout_responder/ScoutResponder.h"

namespace {

bool IsPort(const char* text) {
  const int port = std::atoi(text);
  return port >= 1 && port <= 65535 && std::to_string(port) == text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || !IsPort(argv[1]) || !IsPort(argv[2])) {
    std::fprintf(stderr, "usage: DemoNvrAnswer <search port> <server port>\n");
    return 1;
  }
  fakes::ScoutResponder responder("127.0.0.1", static_cast<unsigned short>(std::atoi(argv[1])));
  if (!responder.Ok()) {
    std::fprintf(stderr, "DemoNvrAnswer: port %s on 127.0.0.1 is taken; give another one\n", argv[1]);
    return 2;
  }
  ScoutDeviceRecord nvr = fakes::ScoutResponder::MakeRecord("demo-nvr", "127.0.0.1", argv[2], false);
  std::snprintf(nvr.name, sizeof nvr.name, "demo playback server");
  std::snprintf(nvr.net.gateway, sizeof nvr.net.gateway, "127.0.0.1");
  std::snprintf(nvr.net.dns, sizeof nvr.net.dns, "127.0.0.1");
  std::snprintf(nvr.net.dns2, sizeof nvr.net.dns2, "127.0.0.1");
  responder.AddDevice(nvr);
  std::printf("DemoNvrAnswer: searches to 127.0.0.1:%s find the playback server at 127.0.0.1:%s\n", argv[1],
              argv[2]);
  std::fflush(stdout);
  for (size_t answered = 0;; Sleep(200)) {
    const size_t searches = responder.Searches();
    if (searches == answered) continue;
    answered = searches;
    std::printf("DemoNvrAnswer: search %u answered\n", static_cast<unsigned>(searches));
    std::fflush(stdout);
  }
}
