/*
 * Gives the audio thread its wave format and its device; a fake-wave folder that is not empty
 * selects the fake.
 */
#include "WaveDevice.h"

#include "FakeWaveDevice.h"
#include "SoundCardWaveDevice.h"
#include "seams/Seams.h"

namespace bseries {

WAVEFORMATEX CameraWaveFormat() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 8000;
  format.wBitsPerSample = 16;
  // Block align is 1 channel of 2 bytes.
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 16000;
  return format;
}

std::unique_ptr<WaveDevice> MakeWaveDevice() {
  const std::string folder = seams::FakeWaveFolder();
  if (!folder.empty()) return std::make_unique<FakeWaveDevice>(folder);
  return std::make_unique<SoundCardWaveDevice>();
}

}  // namespace bseries
