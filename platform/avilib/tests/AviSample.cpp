// Writes a sample AVI: <path> <frames> <fps> <audio 0|1>. JPEG frames of a moving bar and,
// with audio, 100 ms of 8 kHz PCM per frame, set up after the first frame (as a recorder
// does when the first sound arrives late).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AviWriter.h"
#include "support/JpegCodec.h"

namespace {

std::vector<uint8_t> BarFrame(int width, int height, int position) {
  testing_support::RgbPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.assign(static_cast<size_t>(width) * height * 3, 40);
  for (int y = 0; y < height; ++y)
    for (int x = position; x < position + 16 && x < width; ++x) picture.rgb[(y * width + x) * 3] = 250;
  return testing_support::EncodeJpeg(picture);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int frames = std::atoi(argv[2]);
  const double fps = std::atof(argv[3]);
  const bool audio = std::atoi(argv[4]) != 0;
  auto writer = AviWriter::OpenOutput(argv[1]);
  if (!writer) return 3;
  writer->SetVideo(320, 240, fps, "MJPG");
  std::vector<short> pcm(800);
  for (int frame = 0; frame < frames; ++frame) {
    std::vector<uint8_t> jpeg = BarFrame(320, 240, (frame * 8) % 304);
    if (!writer->WriteVideoFrame(jpeg.data(), jpeg.size())) return 4;
    if (audio) {
      writer->SetAudio(1, 8000, 16, 1);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>((i % 40) * 400 - 8000);
      if (!writer->WriteAudio(pcm.data(), pcm.size() * 2)) return 5;
    }
  }
  return writer->Close() ? 0 : 6;
}
