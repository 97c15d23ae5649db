// Records a sample AVI with the SDK's writer, as a camera recording makes one: JPEG frames of a
// moving bar encoded by the SDK's encoder and, with sound, 40 ms of mu-law per frame.
// Usage: <path> <frames> <milliseconds between frames> <sound 0|1>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Adpcm.h"
#include "AviWriter.h"
#include "JPG.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int frames = std::atoi(argv[2]);
  const int spacing = std::atoi(argv[3]);
  const bool sound = std::atoi(argv[4]) != 0;
  uint32_t now = 7;  // off whole seconds
  tolvakit::CAviWriter writer([&now] { return now; });
  tolvakit::CJPG encoder;
  const int width = 320, height = 240;
  if (writer.Open(argv[1], width, height) != 0) return 3;
  std::vector<uint8_t> picture(width * height * 3);
  std::vector<int16_t> pcm(320);
  std::vector<uint8_t> codes(320);
  for (int frame = 0; frame < frames; ++frame) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = &picture[(y * width + x) * 3];
        const bool bar = x >= (frame * 8) % width && x < (frame * 8) % width + 16;
        p[0] = 60;
        p[1] = static_cast<uint8_t>(y);
        p[2] = bar ? 250 : 30;
      }
    if (encoder.Encode(picture.data(), static_cast<int32_t>(picture.size()), width, height, 85) != 0) return 4;
    const tolvakit::CLineBuffer& jpeg = encoder.Outbox();
    if (writer.WriteVideo(jpeg.Data(), jpeg.Length(), true, 0) != 0) return 5;
    if (sound) {
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
      tolvakit::CAdpcm::Encode(pcm.data(), 640, codes.data(), 320);
      if (writer.WriteAudio(codes.data(), 320, 0) != 0) return 6;
    }
    now += static_cast<uint32_t>(spacing);
  }
  return writer.Close() == 0 ? 0 : 7;
}
