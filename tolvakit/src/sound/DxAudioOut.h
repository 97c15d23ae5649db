#pragma once
// Plays one camera's sound: 16-bit mono PCM at 8000 samples per second through a looping
// DirectSound buffer of two 40 ms halves, each refilled from a small queue when the other one
// plays (silence when less than a half is queued). The waiting runs on a worker thread, which
// holds an output owned by shared pointers while it runs.
// With the fake-wave seam on, the halves taken from the queue go to the seam's "played.pcm"
// every 40 ms instead (silent halves are not written).
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "ByteRing.h"
#include "CritSec.h"
#include "thread/BoundedThread.h"

struct IDirectSound8;
struct IDirectSoundBuffer8;
struct IDirectSoundNotify;

namespace seams {
class FakeWaveFiles;
}

namespace tolvakit {

class CDxAudioOut : public std::enable_shared_from_this<CDxAudioOut> {
 public:
  static constexpr DWORD kStopWaitMs = 2000;

  static constexpr int32_t kHalf = 640;          // 40 ms
  static constexpr uint32_t kQueueSize = 32768;
  static constexpr uint32_t kMostQueued = 4000;  // a quarter of a second: more is dropped

  CDxAudioOut();
  ~CDxAudioOut();
  CDxAudioOut(const CDxAudioOut&) = delete;
  CDxAudioOut& operator=(const CDxAudioOut&) = delete;

  // 1 when playing (also when it already was), 0 on a failure.
  int Start();
  // Waits (bounded) for the worker to leave and releases the device; queued sound stays. A worker
  // still running past the bound is reported and keeps the device.
  void Stop();
  void Reset();
  // 1 when queued (or dropped for want of room), 0 when muted, stopped or empty.
  int Write(const void* pcm, int32_t length);
  // Nonzero drops what is queued and keeps new sound out until cleared.
  void SetMute(int mute);
  int SetVolume(int volume);
  bool Running() const { return running_.load() != 0; }
  int Muted() const { return muted_.load(); }
  uint32_t Queued();

 private:
  void Work();
  // Waits for the worker's end; false when it still runs after the bound (reported).
  bool JoinWorker();
  void PlayDirectSound();
  void PlayFakeDevice();
  // Copies the next half out of the queue: false (and silence) when less than a half is queued.
  bool TakeHalf(uint8_t* half);
  void ReleaseDevice();

  std::atomic<int> muted_{1};
  int volume_ = 100;
  std::atomic<int> running_{0};
  HANDLE stop_ = nullptr;
  wvthread::BoundedThread worker_{"sound output"};
  CCritSec lock_;
  CByteRing queue_;
  bool queueAllocated_ = false;
  IDirectSound8* device_ = nullptr;
  IDirectSoundBuffer8* buffer_ = nullptr;
  IDirectSoundNotify* notify_ = nullptr;
  std::unique_ptr<seams::FakeWaveFiles> fake_;
};

}  // namespace tolvakit
