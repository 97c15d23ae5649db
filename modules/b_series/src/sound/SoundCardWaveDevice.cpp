/*
 * Passes each call on to the Windows waveOut and waveIn functions and turns their result codes
 * into true or false. A null handle means closed: the open calls set the handle, the close calls
 * clear it, and every other call checks it first, so calls on a closed device do nothing or return
 * false.
 */
#include "SoundCardWaveDevice.h"

namespace bseries {

SoundCardWaveDevice::~SoundCardWaveDevice() {
  CloseOutput();
  CloseInput();
}

// CALLBACK_THREAD makes the system post MM_WOM_OPEN, MM_WOM_DONE and MM_WOM_CLOSE to threadId, so
// that thread needs a message queue and must keep reading it.
bool SoundCardWaveDevice::OpenOutput(DWORD threadId, const WAVEFORMATEX& format) {
  WAVEFORMATEX copy = format;
  if (waveOutOpen(&output_, WAVE_MAPPER, &copy, threadId, 0, CALLBACK_THREAD) == MMSYSERR_NOERROR) return true;
  output_ = nullptr;
  return false;
}

void SoundCardWaveDevice::SetOutputVolume(DWORD volume) {
  if (output_) waveOutSetVolume(output_, volume);
}

bool SoundCardWaveDevice::PrepareOutput(WAVEHDR* header) {
  return output_ && waveOutPrepareHeader(output_, header, sizeof *header) == MMSYSERR_NOERROR;
}

bool SoundCardWaveDevice::WriteOutput(WAVEHDR* header) {
  return output_ && waveOutWrite(output_, header, sizeof *header) == MMSYSERR_NOERROR;
}

// Stops playback and returns every queued buffer as done; this has to come before unpreparing and
// closing, which the system refuses while buffers are still queued.
void SoundCardWaveDevice::ResetOutput() {
  if (output_) waveOutReset(output_);
}

void SoundCardWaveDevice::UnprepareOutput(WAVEHDR* header) {
  if (output_) waveOutUnprepareHeader(output_, header, sizeof *header);
}

void SoundCardWaveDevice::CloseOutput() {
  if (output_) waveOutClose(output_);
  output_ = nullptr;
}

bool SoundCardWaveDevice::OpenInput(DWORD threadId, const WAVEFORMATEX& format) {
  WAVEFORMATEX copy = format;
  if (waveInOpen(&input_, WAVE_MAPPER, &copy, threadId, 0, CALLBACK_THREAD) == MMSYSERR_NOERROR) return true;
  input_ = nullptr;
  return false;
}

bool SoundCardWaveDevice::PrepareInput(WAVEHDR* header) {
  return input_ && waveInPrepareHeader(input_, header, sizeof *header) == MMSYSERR_NOERROR;
}

bool SoundCardWaveDevice::AddInputBuffer(WAVEHDR* header) {
  return input_ && waveInAddBuffer(input_, header, sizeof *header) == MMSYSERR_NOERROR;
}

bool SoundCardWaveDevice::StartInput() { return input_ && waveInStart(input_) == MMSYSERR_NOERROR; }

// Input buffers still waiting come back through MM_WIM_DATA, so the thread may receive some with
// nothing recorded.
void SoundCardWaveDevice::ResetInput() {
  if (input_) waveInReset(input_);
}

void SoundCardWaveDevice::UnprepareInput(WAVEHDR* header) {
  if (input_) waveInUnprepareHeader(input_, header, sizeof *header);
}

void SoundCardWaveDevice::CloseInput() {
  if (input_) waveInClose(input_);
  input_ = nullptr;
}

}  // namespace bseries
