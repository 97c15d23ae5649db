// DemoRecording.exe: a short recording of the demo camera's pictures, written by the AVI writer
// the device modules record with, for the record player and the playback server of scripts/run
// to show before the client has recorded anything. The caller names the file as the client
// names a recording ("<record folder>\demo\M<YYYYMMDD_HHMMSS>.avi"); its folder must exist.
// Usage: DemoRecording <file> [seconds]; the length defaults to a minute.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AviWriter.h"
#include "b_camera/DemoPictures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DemoRecording <file> [seconds]\n");
    return 1;
  }
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  if (seconds < 1 || seconds > 3600) {
    std::fprintf(stderr, "DemoRecording: %s is not a length from 1 to 3600 seconds\n", argv[2]);
    return 1;
  }
  const fakes::FrameStyle style = fakes::DemoFrameStyle();
  const auto pictures = fakes::PaintFrames(style);
  auto writer = AviWriter::OpenOutput(argv[1]);
  if (!writer) {
    std::fprintf(stderr, "DemoRecording: cannot create %s\n", argv[1]);
    return 2;
  }
  writer->SetVideo(style.width, style.height, fakes::kDemoFramesPerSecond, "MJPG");
  const int frames = seconds * fakes::kDemoFramesPerSecond;
  for (int i = 0; i < frames; ++i) {
    const std::string& picture = (*pictures)[static_cast<size_t>(i) % pictures->size()];
    if (!writer->WriteVideoFrame(picture.data(), picture.size())) {
      std::fprintf(stderr, "DemoRecording: cannot write %s\n", argv[1]);
      return 2;
    }
  }
  if (!writer->Close()) {
    std::fprintf(stderr, "DemoRecording: cannot finish %s\n", argv[1]);
    return 2;
  }
  std::printf("DemoRecording: %s, %d seconds\n", argv[1], seconds);
  return 0;
}
