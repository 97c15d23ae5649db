/*
 * Feeds a looping playback buffer from a byte queue that callers fill. After Start, Write puts PCM
 * into the queue under lock_, and the worker running Work takes it out half by half through
 * TakeHalf, for the DirectSound buffer or for the fake device chosen in Start. An output begins
 * muted, so Write refuses sound until SetMute(0). running_ tells callers whether a worker is
 * active, and stop_ wakes that worker so that it leaves. The worker uses the device pointers
 * without a lock, which is why Stop joins it before releasing them.
 */
#include "DxAudioOut.h"

#include <mmsystem.h>
#include <dsound.h>
#include <objbase.h>

#include <cstring>

#include "LogSink.h"
#include "seams/FakeWaveFiles.h"
#include "seams/Seams.h"

namespace tolvakit {

namespace {

// The position-notify capability lets PlayDirectSound set its two wake-up points, and the volume
// capability is needed by SetVolume.
constexpr DWORD kBufferFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME |
                               DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE | DSBCAPS_STATIC;
static_assert(kBufferFlags == 0x81AA, "the playback buffer's capabilities");

// The derived fields must agree with the others: one 16-bit channel makes a 2-byte frame, and 8000
// frames a second make 16000 bytes, so a half of 640 bytes lasts 40 ms.
WAVEFORMATEX CameraFormat() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 8000;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 16000;
  format.cbSize = 0;
  return format;
}

}  // namespace

CDxAudioOut::CDxAudioOut() : stop_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

// For an output owned by shared pointers the worker has ended here, or this runs on it as it
// ends.
CDxAudioOut::~CDxAudioOut() {
  Stop();
  if (worker_.Running() && !worker_.IsCurrent()) return;  // a late worker keeps what it uses
  Reset();
  if (stop_) CloseHandle(stop_);
}

bool CDxAudioOut::JoinWorker() {
  // On the worker itself this is its own last step (it let the last reference go).
  return worker_.IsCurrent() || worker_.Stop(kStopWaitMs);
}

int CDxAudioOut::Start() {
  if (running_.load()) return 1;
  // A worker of an earlier run must have ended first, because the steps below reset the queue, the
  // event and the device it would still be using.
  if (!JoinWorker()) return 0;
  Reset();
  // A stop signal that the earlier worker never consumed would end the new one at its first wait.
  ResetEvent(stop_);
  const std::string fakeFolder = seams::FakeWaveFolder();
  if (!fakeFolder.empty()) {
    fake_ = std::make_unique<seams::FakeWaveFiles>(fakeFolder);
    if (fake_->OutputRefused()) {
      fake_.reset();
      TK_LOG(kLogFailure, "Fail to DirectSoundCreate8");
      return 0;
    }
  } else {
    if (FAILED(DirectSoundCreate8(nullptr, &device_, nullptr))) {
      TK_LOG(kLogFailure, "Fail to DirectSoundCreate8");
      return 0;
    }
    // The camera's thread has no window of its own to give focus to; global focus keeps the
    // sound playing whatever window is active.
    device_->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL);
    WAVEFORMATEX format = CameraFormat();
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = kBufferFlags;
    description.dwBufferBytes = 2 * kHalf;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* plain = nullptr;
    if (FAILED(device_->CreateSoundBuffer(&description, &plain, nullptr)) || !plain) {
      TK_LOG(kLogFailure, "Fail pSoundBuffer");
      ReleaseDevice();
      return 0;
    }
    const HRESULT eight = plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer_));
    // The query took its own reference, so the plain interface is let go whether or not the query
    // succeeded.
    plain->Release();
    if (FAILED(eight) || !buffer_) {
      TK_LOG(kLogFailure, "Fail m_pDSBuffer8");
      ReleaseDevice();
      return 0;
    }
    if (FAILED(buffer_->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify_))) || !notify_) {
      TK_LOG(kLogFailure, "Fail m_pDSNotify");
      ReleaseDevice();
      return 0;
    }
  }
  // Set before the thread starts: Work clears it at its end, and setting it afterwards could
  // overwrite that and report a finished worker as running.
  running_ = 1;
  // Null when no shared pointer owns this output; otherwise the copy in the lambda keeps the
  // object alive for the worker.
  std::shared_ptr<CDxAudioOut> self = weak_from_this().lock();
  if (!worker_.Start([this, self] { Work(); })) {
    running_ = 0;
    ReleaseDevice();
  }
  return running_.load();
}

void CDxAudioOut::Stop() {
  if (running_.load()) SetEvent(stop_);
  // After a timed-out join the worker may still be inside a device call, so nothing is released.
  if (!JoinWorker()) return;
  ReleaseDevice();
}

void CDxAudioOut::ReleaseDevice() {
  if (notify_) notify_->Release();
  if (buffer_) buffer_->Release();
  if (device_) device_->Release();
  notify_ = nullptr;
  buffer_ = nullptr;
  device_ = nullptr;
  fake_.reset();
}

void CDxAudioOut::Reset() {
  CCritSecLock hold(lock_);
  queue_.Free();
  queueAllocated_ = false;
}

uint32_t CDxAudioOut::Queued() {
  CCritSecLock hold(lock_);
  return queueAllocated_ ? queue_.Used() : 0;
}

int CDxAudioOut::Write(const void* pcm, int32_t length) {
  if (muted_.load() || !running_.load() || length <= 0 || !pcm) return 0;
  CCritSecLock hold(lock_);
  if (!queueAllocated_) {
    if (queue_.Allocate(kQueueSize) != 0) return 1;
    queueAllocated_ = true;
  }
  // A backlog means the network delivered faster than we play: catch up rather than lag.
  if (queue_.Used() > kMostQueued) {
    // Emptying the whole ring leaves just the block written below: with 4001 bytes waiting, all
    // 4001 go.
    queue_.Free();
    queue_.Allocate(kQueueSize);
  }
  uint32_t written = 0;
  queue_.Write(pcm, static_cast<uint32_t>(length), &written);
  return 1;
}

void CDxAudioOut::SetMute(int mute) {
  // The flag goes first, so a Write that begins after the flush is already refused.
  muted_ = mute;
  if (mute && running_.load()) {
    CCritSecLock hold(lock_);
    if (queueAllocated_) {
      queue_.Free();
      queue_.Allocate(kQueueSize);
    }
  }
}

int CDxAudioOut::SetVolume(int volume) {
  if (volume < 0 || volume > 100 || !buffer_) return 0;
  // DirectSound counts attenuation in hundredths of a decibel: 100 gives 0 (full volume), 50 gives
  // -5000 (-50 dB) and 0 gives -10000 (silence).
  return SUCCEEDED(buffer_->SetVolume(volume * 100 - 10000)) ? 1 : 0;
}

bool CDxAudioOut::TakeHalf(uint8_t* half) {
  CCritSecLock hold(lock_);
  uint32_t read = 0;
  // A partial half stays queued: with 600 bytes waiting this gives silence, and the 600 are played
  // once 40 more have arrived.
  if (queueAllocated_ && queue_.Used() >= static_cast<uint32_t>(kHalf) &&
      queue_.Read(half, kHalf, &read) == 0)
    return true;
  std::memset(half, 0, kHalf);
  return false;
}

void CDxAudioOut::Work() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (fake_)
    PlayFakeDevice();
  else
    PlayDirectSound();
  // Only a successful CoInitializeEx may be balanced by CoUninitialize.
  if (SUCCEEDED(com)) CoUninitialize();
  running_ = 0;
}

void CDxAudioOut::PlayFakeDevice() {
  uint8_t half[kHalf];
  // The timeout serves as the 40 ms clock, and a signalled stop_ ends the loop.
  while (WaitForSingleObject(stop_, 40) == WAIT_TIMEOUT)
    if (TakeHalf(half)) fake_->AppendPlayed(half, kHalf);
}

void CDxAudioOut::PlayDirectSound() {
  HANDLE halves[2] = {CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  // Each point is the last byte of a half, 639 and 1279, so its event fires when that half has
  // been played. The points must be set while the buffer is stopped.
  DSBPOSITIONNOTIFY points[2] = {{kHalf - 1, halves[0]}, {2 * kHalf - 1, halves[1]}};
  if (halves[0] && halves[1] && SUCCEEDED(notify_->SetNotificationPositions(2, points))) {
    SetVolume(volume_);
    buffer_->SetCurrentPosition(0);
    buffer_->Play(0, 0, DSBPLAY_LOOPING);
    HANDLE waits[3] = {stop_, halves[0], halves[1]};
    uint8_t half[kHalf];
    for (;;) {
      // When several events are signalled the lowest index is returned, so stop_ comes before both
      // halves. A failed wait also leaves the loop.
      const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
      if (woke != WAIT_OBJECT_0 + 1 && woke != WAIT_OBJECT_0 + 2) break;
      // The half that just finished playing is refilled while the other one plays.
      const DWORD offset = woke == WAIT_OBJECT_0 + 1 ? 0 : kHalf;
      TakeHalf(half);
      void* first = nullptr;
      void* second = nullptr;
      DWORD firstBytes = 0, secondBytes = 0;
      if (SUCCEEDED(buffer_->Lock(offset, kHalf, &first, &firstBytes, &second, &secondBytes, 0))) {
        std::memcpy(first, half, firstBytes);
        if (second) std::memcpy(second, half + firstBytes, secondBytes);
        buffer_->Unlock(first, firstBytes, second, secondBytes);
      }
    }
    buffer_->Stop();
  }
  for (HANDLE event : halves)
    if (event) CloseHandle(event);
}

}  // namespace tolvakit
