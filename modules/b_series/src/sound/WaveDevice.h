#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <memory>

// The sound card as the audio thread sees it: one output and one input in the wave format the
// cameras use, with the sound system's notifications (MM_WOM_* and MM_WIM_*, lParam the buffer
// header) posted as thread messages to the thread that opened them.
namespace bseries {

class WaveDevice {
 public:
  virtual ~WaveDevice() = default;

  virtual bool OpenOutput(DWORD threadId, const WAVEFORMATEX& format) = 0;
  virtual void SetOutputVolume(DWORD volume) = 0;
  virtual bool PrepareOutput(WAVEHDR* header) = 0;
  virtual bool WriteOutput(WAVEHDR* header) = 0;
  virtual void ResetOutput() = 0;
  virtual void UnprepareOutput(WAVEHDR* header) = 0;
  virtual void CloseOutput() = 0;

  virtual bool OpenInput(DWORD threadId, const WAVEFORMATEX& format) = 0;
  virtual bool PrepareInput(WAVEHDR* header) = 0;
  virtual bool AddInputBuffer(WAVEHDR* header) = 0;
  virtual bool StartInput() = 0;
  virtual void ResetInput() = 0;
  virtual void UnprepareInput(WAVEHDR* header) = 0;
  virtual void CloseInput() = 0;
};

// 8 kHz, mono, 16-bit PCM.
WAVEFORMATEX CameraWaveFormat();

// The sound card, or the fake device when the fake-wave seam is on.
std::unique_ptr<WaveDevice> MakeWaveDevice();

}  // namespace bseries
