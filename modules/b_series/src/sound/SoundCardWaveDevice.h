/*
 * Declares the wave device that plays and records through real hardware, holding one output and
 * one input handle that open and close independently of each other.
 */
#pragma once
#include "WaveDevice.h"

namespace bseries {

// waveOut and waveIn on the system's default devices.
class SoundCardWaveDevice : public WaveDevice {
 public:
  SoundCardWaveDevice() = default;
  ~SoundCardWaveDevice() override;
  // Not copyable, because two objects with the same handles would each close them.
  SoundCardWaveDevice(const SoundCardWaveDevice&) = delete;
  SoundCardWaveDevice& operator=(const SoundCardWaveDevice&) = delete;

  bool OpenOutput(DWORD threadId, const WAVEFORMATEX& format) override;
  void SetOutputVolume(DWORD volume) override;
  bool PrepareOutput(WAVEHDR* header) override;
  bool WriteOutput(WAVEHDR* header) override;
  void ResetOutput() override;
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
  // Null while closed; the destructor relies on this to close only what is still open.
  HWAVEOUT output_ = nullptr;
  HWAVEIN input_ = nullptr;
};

}  // namespace bseries
