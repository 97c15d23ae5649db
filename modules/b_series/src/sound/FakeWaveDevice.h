#pragma once
#include <deque>
#include <string>
#include <vector>

#include "WaveDevice.h"
#include "seams/FakeWaveFiles.h"

namespace bseries {

// The fake-wave seam's sound card, for tests that must see exact samples. Everything played is
// appended to "played.pcm" in the seam's folder and each buffer is done at once; capture hands
// out the bytes of "capture.pcm" from that folder buffer by buffer, then nothing more. A file
// named "no-output" in the folder makes the output fail to open; one named "input-opens-late"
// makes the input take three seconds to open, as on a busy PC. Notifications are posted to the
// opening thread as the sound system posts them.
class FakeWaveDevice : public WaveDevice {
 public:
  explicit FakeWaveDevice(std::string folder);
  ~FakeWaveDevice() override = default;

  bool OpenOutput(DWORD threadId, const WAVEFORMATEX& format) override;
  void SetOutputVolume(DWORD) override {}
  bool PrepareOutput(WAVEHDR* header) override;
  bool WriteOutput(WAVEHDR* header) override;
  void ResetOutput() override {}
  void UnprepareOutput(WAVEHDR* header) override;
  void CloseOutput() override;

  bool OpenInput(DWORD threadId, const WAVEFORMATEX& format) override;
  bool PrepareInput(WAVEHDR* header) override;
  bool AddInputBuffer(WAVEHDR* header) override;
  bool StartInput() override;
  void ResetInput() override;
  void UnprepareInput(WAVEHDR* header) override;
  void CloseInput() override;

 private:
  void DeliverCapture();

  seams::FakeWaveFiles files_;
  DWORD outputThread_ = 0;
  DWORD inputThread_ = 0;
  bool outputOpen_ = false;
  bool inputOpen_ = false;
  bool capturing_ = false;
  std::vector<char> capture_;
  size_t captureOffset_ = 0;
  std::deque<WAVEHDR*> inputQueue_;
};

}  // namespace bseries
