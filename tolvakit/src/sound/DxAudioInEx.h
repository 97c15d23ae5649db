#pragma once
// Captures the microphone for talking to a camera: the captured sound is cut into numbered
// blocks of 640 bytes (40 ms of 16-bit mono at 8000 Hz) kept in a ring of N blocks, which the
// camera's talk path reads in order. The waiting runs on a worker thread, which holds an input
// owned by shared pointers while it runs. With the
// fake-wave seam on, the bytes of the seam's "capture.pcm" arrive in real time instead, an
// eighth of a second at a time, and then nothing more.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "CritSec.h"
#include "thread/BoundedThread.h"

struct IDirectSoundCapture;
struct IDirectSoundCaptureBuffer;
struct IDirectSoundNotify;

namespace tolvakit {

class CDxAudioInEx : public std::enable_shared_from_this<CDxAudioInEx> {
 public:
  static constexpr int32_t kBlock = 640;
  static constexpr DWORD kStopWaitMs = 2000;

  // blocks: the ring's size N.
  explicit CDxAudioInEx(int32_t blocks = 50);
  ~CDxAudioInEx();
  CDxAudioInEx(const CDxAudioInEx&) = delete;
  CDxAudioInEx& operator=(const CDxAudioInEx&) = delete;

  // The capture format and device, set before the first start.
  void SetFormat(uint32_t samplesPerSecond, uint16_t channels, uint16_t bitsPerSample);
  void SetDevice(const GUID& device) { device_ = device; }

  int Start();
  // Waits (bounded) for the worker and releases the device; a worker still running past the
  // bound is reported and keeps the device.
  void Stop();
  void Reset();
  // The first block newer than *sequence: 1 with the block copied and *sequence set to its
  // number, or 0. Starts capturing when stopped; length must be 640.
  int ReadBlock(void* destination, int32_t length, uint32_t* sequence);
  uint32_t LastSequence();
  DWORD LastReadTick() const { return lastRead_.load(); }
  bool Running() const { return running_.load() != 0; }

  // Regroups captured bytes into 640-byte blocks in capture order.
  void CutBlocks(const uint8_t* bytes, uint32_t count);

 private:
  void Work();
  // Waits for the worker's end; false when it still runs after the bound (reported).
  bool JoinWorker();
  void CaptureDirectSound();
  void CaptureFakeDevice();
  void StoreBlock(const uint8_t* block, int32_t length);
  void ReleaseDevice();

  uint32_t rate_ = 8000;
  uint16_t channels_ = 1;
  uint16_t bits_ = 16;
  GUID device_{};
  std::atomic<int> running_{0};
  HANDLE stop_ = nullptr;
  wvthread::BoundedThread worker_{"sound capture"};
  HANDLE notification_ = nullptr;
  IDirectSoundCapture* capture_ = nullptr;
  IDirectSoundCaptureBuffer* buffer_ = nullptr;
  IDirectSoundNotify* notify_ = nullptr;
  uint32_t chunk_ = 0;
  uint32_t bufferSize_ = 0;
  uint32_t readOffset_ = 0;
  std::vector<char> fakeCapture_;
  bool fake_ = false;

  CCritSec lock_;
  uint8_t staging_[kBlock] = {};
  int32_t stagingFill_ = 0;
  const int32_t blockCount_;
  struct Block {
    uint32_t sequence;
    uint8_t pcm[kBlock];
  };
  std::vector<Block> ring_;
  int32_t writeIndex_ = 0;
  uint32_t lastSequence_ = 0;
  std::atomic<DWORD> lastRead_{0};
};

}  // namespace tolvakit
