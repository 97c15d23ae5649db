/*
 * Records sound on a worker thread and keeps the latest blocks in a ring for readers to poll.
 * Start sizes the buffers from the format and opens a DirectSound capture buffer, or loads
 * recorded sound when a fake folder is set; the worker then cuts what arrives into blocks of
 * kBlock bytes and numbers them. ReadBlock hands out the oldest block newer than the number the
 * caller passes, starting the capture if it is not running. lock_ guards the ring, the staging
 * bytes and the numbering, which the worker and readers share.
 */
#include "DxAudioInEx.h"

#include <mmsystem.h>
#include <dsound.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>

#include "LogSink.h"
#include "seams/FakeWaveFiles.h"
#include "seams/Seams.h"

namespace tolvakit {

CDxAudioInEx::CDxAudioInEx(int32_t blocks)
    : stop_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), blockCount_(blocks > 0 ? blocks : 1) {}

// For an input owned by shared pointers the worker has ended here, or this runs on it as it ends.
CDxAudioInEx::~CDxAudioInEx() {
  Stop();
  if (worker_.Running() && !worker_.IsCurrent()) return;  // a late worker keeps what it uses
  if (notification_) CloseHandle(notification_);
  if (stop_) CloseHandle(stop_);
}

// False means the worker may still be using the buffers, so Start and Stop then leave the ring and
// the device alone.
bool CDxAudioInEx::JoinWorker() {
  // On the worker itself this is its own last step (it let the last reference go).
  return worker_.IsCurrent() || worker_.Stop(kStopWaitMs);
}

// Start reads these values, so a change during a capture takes effect at the next Start.
void CDxAudioInEx::SetFormat(uint32_t samplesPerSecond, uint16_t channels, uint16_t bitsPerSample) {
  rate_ = samplesPerSecond;
  channels_ = channels;
  bits_ = bitsPerSample;
}

int CDxAudioInEx::Start() {
  CCritSecLock hold(lock_);
  if (running_.load()) {
    TK_LOG(kLogNotice, "CDxAudioInEx already running");
    return 1;
  }
  if (!JoinWorker()) return 0;
  // Reset takes lock_ again on this thread, so the lock has to be re-entrant.
  Reset();
  const uint16_t align = static_cast<uint16_t>(channels_ * bits_ / 8);
  const uint32_t perSecond = rate_ * align;
  // An eighth of a second, or 1024 bytes for slow formats. 8000 Hz, mono, 16 bits: 16000 bytes a
  // second, chunks of 2000 and a buffer of 32000, two seconds of sound.
  chunk_ = perSecond > 8191 ? perSecond / 8 : 1024;
  // A chunk must end on a whole sample of all channels.
  if (align > 0) chunk_ -= chunk_ % align;
  bufferSize_ = chunk_ * 16;
  readOffset_ = 0;
  const std::string fakeFolder = seams::FakeWaveFolder();
  fake_ = !fakeFolder.empty();
  if (fake_) {
    fakeCapture_ = seams::FakeWaveFiles(fakeFolder).ReadCapture();
  } else {
    if (FAILED(DirectSoundCaptureCreate8(device_ == GUID{} ? nullptr : &device_, &capture_, nullptr))) return 0;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels_;
    format.nSamplesPerSec = rate_;
    format.wBitsPerSample = bits_;
    format.nBlockAlign = align;
    format.nAvgBytesPerSec = perSecond;
    format.cbSize = 18;
    DSCBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwBufferBytes = bufferSize_;
    description.lpwfxFormat = &format;
    if (FAILED(capture_->CreateCaptureBuffer(&description, &buffer_, nullptr)) || !buffer_ ||
        FAILED(buffer_->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify_))) || !notify_) {
      ReleaseDevice();
      return 0;
    }
    if (!notification_) notification_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DSBPOSITIONNOTIFY points[16];
    // One event for the last byte of each chunk: 1999, 3999 and so on to 31999 for chunks of 2000.
    // DirectSound accepts positions only while the buffer is stopped, so this comes before its
    // Start.
    for (int k = 0; k < 16; ++k) points[k] = {chunk_ * (k + 1) - 1, notification_};
    if (FAILED(notify_->SetNotificationPositions(16, points)) || FAILED(buffer_->Start(DSCBSTART_LOOPING))) {
      ReleaseDevice();
      return 0;
    }
  }
  // A stop signal left from a worker that had already ended would make the new one quit at once.
  ResetEvent(stop_);
  // Set before the worker starts, so that it cannot overwrite the 0 a quickly failing worker
  // stores.
  running_ = 1;
  // The worker's copy keeps a shared input alive while it runs; for an input without shared owners
  // it is null.
  std::shared_ptr<CDxAudioInEx> self = weak_from_this().lock();
  if (!worker_.Start([this, self] { Work(); })) {
    running_ = 0;
    ReleaseDevice();
  }
  return running_.load();
}

void CDxAudioInEx::Stop() {
  if (running_.load()) SetEvent(stop_);
  // The worker reads from buffer_, so the device is released only after it has ended.
  if (!JoinWorker()) return;
  Reset();
  ReleaseDevice();
}

void CDxAudioInEx::ReleaseDevice() {
  if (buffer_) buffer_->Stop();
  if (notify_) notify_->Release();
  if (buffer_) buffer_->Release();
  if (capture_) capture_->Release();
  notify_ = nullptr;
  buffer_ = nullptr;
  capture_ = nullptr;
}

// Block numbers start again from 1 after this.
void CDxAudioInEx::Reset() {
  CCritSecLock hold(lock_);
  ring_.clear();
  ring_.shrink_to_fit();
  stagingFill_ = 0;
  writeIndex_ = 0;
  lastSequence_ = 0;
}

uint32_t CDxAudioInEx::LastSequence() {
  CCritSecLock hold(lock_);
  return lastSequence_;
}

void CDxAudioInEx::Work() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (fake_)
    CaptureFakeDevice();
  else
    CaptureDirectSound();
  // Only a successful CoInitializeEx may be balanced by CoUninitialize.
  if (SUCCEEDED(com)) CoUninitialize();
  running_ = 0;
}

void CDxAudioInEx::CaptureFakeDevice() {
  // The microphone's pace: one chunk each eighth of a second, measured from the start so a
  // late wake-up catches up instead of slowing the sound down.
  const DWORD start = GetTickCount();
  size_t offset = 0;
  for (uint32_t chunks = 1;; ++chunks) {
    const DWORD due = start + chunks * 125;
    const DWORD now = GetTickCount();
    // The signed difference survives the tick counter's wrap. Waking at 300 ms with chunk 1 due at
    // 125, chunks 1 and 2 follow without a wait and chunk 3 waits 75 ms.
    const DWORD wait = static_cast<int32_t>(due - now) > 0 ? due - now : 0;
    if (WaitForSingleObject(stop_, wait) != WAIT_TIMEOUT) return;
    // After the recording ends the worker stays running without new blocks until it is stopped.
    if (offset >= fakeCapture_.size()) continue;
    const size_t count = std::min<size_t>(chunk_, fakeCapture_.size() - offset);
    CutBlocks(reinterpret_cast<const uint8_t*>(fakeCapture_.data() + offset), static_cast<uint32_t>(count));
    offset += count;
  }
}

void CDxAudioInEx::CaptureDirectSound() {
  // stop_ comes first because the lowest signalled index wins when both are set.
  HANDLE waits[2] = {stop_, notification_};
  for (;;) {
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    DWORD capturePosition = 0, readPosition = 0;
    if (FAILED(buffer_->GetCurrentPosition(&capturePosition, &readPosition))) return;
    int64_t fresh = static_cast<int64_t>(readPosition) - readOffset_;
    // The read position has wrapped: from offset 30000 to position 2100 in a buffer of 32000 is
    // -27900, so 4100 fresh bytes, cut to 4000. The remaining 100 wait for a later notification.
    if (fresh < 0) fresh += bufferSize_;
    fresh -= fresh % chunk_;
    if (fresh == 0) continue;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (FAILED(buffer_->Lock(readOffset_, static_cast<DWORD>(fresh), &first, &firstBytes, &second, &secondBytes, 0)))
      return;
    CutBlocks(static_cast<const uint8_t*>(first), firstBytes);
    readOffset_ = (readOffset_ + firstBytes) % bufferSize_;
    // A range across the buffer's end arrives in two parts; in order, they continue the same
    // sound.
    if (second) {
      CutBlocks(static_cast<const uint8_t*>(second), secondBytes);
      readOffset_ = (readOffset_ + secondBytes) % bufferSize_;
    }
    buffer_->Unlock(first, firstBytes, second, secondBytes);
  }
}

// Chunks and blocks need not match in size: an incomplete tail stays in staging_ and is completed
// by the next call's first bytes.
void CDxAudioInEx::CutBlocks(const uint8_t* bytes, uint32_t count) {
  CCritSecLock hold(lock_);
  if (stagingFill_ > 0) {
    const uint32_t top = std::min<uint32_t>(count, static_cast<uint32_t>(kBlock - stagingFill_));
    std::memcpy(staging_ + stagingFill_, bytes, top);
    stagingFill_ += static_cast<int32_t>(top);
    bytes += top;
    count -= top;
    if (stagingFill_ < kBlock) return;
    StoreBlock(staging_, kBlock);
    stagingFill_ = 0;
  }
  for (; count >= static_cast<uint32_t>(kBlock); bytes += kBlock, count -= kBlock) StoreBlock(bytes, kBlock);
  std::memcpy(staging_, bytes, count);
  stagingFill_ = static_cast<int32_t>(count);
}

void CDxAudioInEx::StoreBlock(const uint8_t* block, int32_t length) {
  if (length != kBlock) {
    TK_LOG(kLogFailure, "invalid pcm block");
    return;
  }
  // Allocated with the first block after a Reset; once full, each new block overwrites the oldest.
  if (ring_.empty()) ring_.assign(static_cast<size_t>(blockCount_), Block{});
  Block& slot = ring_[static_cast<size_t>(writeIndex_)];
  std::memcpy(slot.pcm, block, kBlock);
  slot.sequence = ++lastSequence_;
  writeIndex_ = (writeIndex_ + 1) % blockCount_;
}

int CDxAudioInEx::ReadBlock(void* destination, int32_t length, uint32_t* sequence) {
  lastRead_ = GetTickCount();
  // Before lock_ is taken here. A fresh start empties the ring, so this call usually returns 0 and
  // the caller polls again.
  if (!running_.load()) Start();
  if (length != kBlock || !destination || !sequence) {
    TK_LOG(kLogFailure, "invalid pcm buf");
    return 0;
  }
  CCritSecLock hold(lock_);
  if (*sequence >= lastSequence_ || ring_.empty()) return 0;
  // Once blocks have been overwritten, the next slot to write holds the oldest: with 4 slots and 6
  // blocks stored, slot 2 holds block 3.
  const int32_t oldest = lastSequence_ > static_cast<uint32_t>(blockCount_) ? writeIndex_ : 0;
  for (int32_t i = 0; i < blockCount_; ++i) {
    const Block& block = ring_[static_cast<size_t>((oldest + i) % blockCount_)];
    // A reader that fell behind skips to the oldest block still held; the jump in *sequence shows
    // how many it missed.
    if (block.sequence > *sequence) {
      std::memcpy(destination, block.pcm, kBlock);
      *sequence = block.sequence;
      return 1;
    }
  }
  return 0;
}

}  // namespace tolvakit
