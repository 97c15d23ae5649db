/*
 * Builds a recording by writing one JPEG again and again, each picture followed by its share of
 * sound if sound is wanted. The first failed write ends it with false, and the file is complete
 * only when Close succeeds.
 */
#include "Recordings.h"

#include <vector>

#include "AviWriter.h"
#include "support/VxJournal.h"

namespace qiv_test {

bool WriteAviRecording(const std::string& path, double seconds, int framesPerSecond, uint32_t colour,
                       bool withSound, int width, int height) {
  auto writer = AviWriter::OpenOutput(path);
  if (!writer) return false;
  writer->SetVideo(width, height, framesPerSecond, "MJPG");
  constexpr int kSampleRate = 8000;
  if (withSound) writer->SetAudio(1, kSampleRate, 16, 1);
  const std::vector<uint8_t> jpeg = vx_test::SolidJpeg(colour, width, height);
  // Part frames are dropped: 2.5 s at 25 frames per second gives 62.
  const int frames = static_cast<int>(seconds * framesPerSecond);
  // A quiet tone, one frame's share of samples after each picture.
  std::vector<int16_t> sound(kSampleRate / framesPerSecond);
  // Eight samples up and eight down at 8000 Hz make a 500 Hz square wave.
  for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<int16_t>((i % 16 < 8) ? 500 : -500);
  for (int i = 0; i < frames; ++i) {
    if (!writer->WriteVideoFrame(jpeg.data(), jpeg.size())) return false;
    if (withSound && !writer->WriteAudio(sound.data(), sound.size() * sizeof(int16_t))) return false;
  }
  return writer->Close();
}

}  // namespace qiv_test
