#include "CameraAudio.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "Adpcm.h"
#include "PlaybackBuffers.h"
#include "WaveDevice.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace bseries {
namespace {

// How long listening waits for the wave thread to open the sound output. A busy PC can take
// longer than three seconds to start the thread; an output that will not open still fails at
// once, since the thread then ends.
constexpr DWORD kOutputOpenWaitMs = 10000;
constexpr int kInputOpenPolls = 100;
constexpr DWORD kInputOpenPollMs = 20;
constexpr int kStartPostAttempts = 500;
constexpr DWORD kThreadEndWaitMs = 40 * 50;
constexpr size_t kMaxBlocksToPlay = AudioBlockAssembler::kMaxBlocks;

uint32_t TickClock() { return GetTickCount(); }

bool ThreadRunning(HANDLE thread) { return thread && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; }

// Waits a bounded time; the handle is kept (and the thread reported) when the thread has not
// ended yet. On the thread itself (it let the last reference go) nothing is waited for.
void JoinThread(HANDLE& thread, DWORD id, DWORD milliseconds) {
  if (!thread) return;
  if (id != GetCurrentThreadId() && WaitForSingleObject(thread, milliseconds) != WAIT_OBJECT_0) {
    wvthread::ReportLateThread("B-series sound", milliseconds);
    return;
  }
  CloseHandle(thread);
  thread = nullptr;
}

// The wave thread's view of the sound input: two buffers of one talk packet's samples each.
struct CaptureBuffers {
  std::vector<uint8_t> data[2];
  WAVEHDR headers[2] = {};
};

}  // namespace

CCameraAudio::CCameraAudio(std::function<uint32_t()> clock)
    : assembler_(clock ? std::move(clock) : TickClock),
      outputOpenedEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

// An audio object owned by shared pointers is held by its threads while they run, so for such an
// object they have ended here, or this runs on one of them as it ends.
CCameraAudio::~CCameraAudio() {
  {
    std::lock_guard<std::mutex> hold(controlMutex_);
    if (flags_ & kTalking) StopTalkLocked();
    if (flags_ & kListening) StopListenLocked();
    flags_ = 0;
    if (ThreadRunning(waveThread_)) PostThreadMessage(waveThreadId_, kEndWaveThread, 0, 0);
  }
  JoinThread(assembleThread_, assembleThreadId_, kThreadEndWaitMs);
  JoinThread(waveThread_, waveThreadId_, kThreadEndWaitMs);
  if (outputOpenedEvent_) CloseHandle(outputOpenedEvent_);
}

void CCameraAudio::AddPacket(const uint8_t* data, size_t length, uint32_t timeStamp) {
  assembler_.AddPacket(data, length, timeStamp);
}

bool CCameraAudio::WaveThreadRunning() const { return ThreadRunning(waveThread_); }

bool CCameraAudio::AssembleThreadRunning() const { return ThreadRunning(assembleThread_); }

bool CCameraAudio::StartWaveThread() {
  JoinThread(waveThread_, waveThreadId_, kThreadEndWaitMs);
  if (waveThread_) return false;  // an earlier one has not ended
  inputOpened_ = false;
  DWORD id = 0;
  std::shared_ptr<CCameraAudio> self = weak_from_this().lock();
  waveThread_ = wvthread::StartThread("B-series sound", [this, self] { RunWaveThread(); }, &id);
  waveThreadId_ = waveThread_ ? id : 0;
  return waveThread_ != nullptr;
}

void CCameraAudio::EndWaveThreadWhenIdle() {
  if (flags_ != 0) return;
  if (ThreadRunning(waveThread_)) PostThreadMessage(waveThreadId_, kEndWaveThread, 0, 0);
  JoinThread(waveThread_, waveThreadId_, kThreadEndWaitMs);
}

int CCameraAudio::StartListen() {
  std::lock_guard<std::mutex> hold(controlMutex_);
  flags_ |= kListening;
  ResetEvent(outputOpenedEvent_);
  if (!WaveThreadRunning()) {
    // Also gives up at once when the thread ends because the output would not open.
    HANDLE waits[2] = {outputOpenedEvent_, nullptr};
    DWORD result = WAIT_FAILED;
    if (StartWaveThread()) {
      waits[1] = waveThread_;
      result = WaitForMultipleObjects(2, waits, FALSE, kOutputOpenWaitMs);
    }
    if (result != WAIT_OBJECT_0) {
      flags_ = 0;
      EndWaveThreadWhenIdle();
      return -2;
    }
  }
  if (!AssembleThreadRunning()) {
    JoinThread(assembleThread_, assembleThreadId_, kThreadEndWaitMs);
    if (!assembleThread_) {
      DWORD id = 0;
      std::shared_ptr<CCameraAudio> self = weak_from_this().lock();
      assembleThread_ = wvthread::StartThread("B-series sound assembly", [this, self] { RunAssembleThread(); }, &id);
      assembleThreadId_ = id;
    }
    // Without it nothing the camera sends is played: the listen fails.
    if (!assembleThread_) {
      flags_ &= ~kListening;
      EndWaveThreadWhenIdle();
      return -2;
    }
  }
  return 1;
}

void CCameraAudio::StopListen() {
  std::lock_guard<std::mutex> hold(controlMutex_);
  StopListenLocked();
}

void CCameraAudio::StopListenLocked() {
  flags_ &= ~kListening;
  // The assemble thread ends first, so no block is handed over after the wave thread is gone.
  JoinThread(assembleThread_, assembleThreadId_, kThreadEndWaitMs);
  EndWaveThreadWhenIdle();
  assembler_.Clear();
  std::lock_guard<std::mutex> hold(toPlayMutex_);
  toPlay_.clear();
}

bool CCameraAudio::StartTalk(TalkPacketSink* target) {
  std::lock_guard<std::mutex> hold(controlMutex_);
  talkTarget_ = target;
  flags_ |= kTalking;
  if (!WaveThreadRunning() && !StartWaveThread()) {
    flags_ &= ~kTalking;
    return false;
  }
  for (int i = 0; i < kInputOpenPolls && !inputOpened_ && WaveThreadRunning(); ++i) Sleep(kInputOpenPollMs);
  // A wave thread that has not made its message queue yet cannot take the start: try again.
  for (int i = 0; i < kStartPostAttempts && WaveThreadRunning(); ++i) {
    if (PostThreadMessage(waveThreadId_, kStartCapture, 1, 0)) break;
    Sleep(kInputOpenPollMs);
  }
  return true;
}

void CCameraAudio::StopTalk() {
  std::lock_guard<std::mutex> hold(controlMutex_);
  StopTalkLocked();
}

void CCameraAudio::StopTalkLocked() {
  if (ThreadRunning(waveThread_)) PostThreadMessage(waveThreadId_, kStopCapture, 0, 0);
  flags_ &= ~kTalking;
  EndWaveThreadWhenIdle();
}

void CCameraAudio::SetPlayEnabled(int flag, bool on) {
  if (flag == 0 && WaveThreadRunning()) playOn_ = on;
}

void CCameraAudio::HandToWaveThread(std::unique_ptr<AudioBlock> block) {
  {
    std::lock_guard<std::mutex> hold(toPlayMutex_);
    if (toPlay_.size() >= kMaxBlocksToPlay) return;
    toPlay_.push_back(std::move(block));
  }
  PostThreadMessage(waveThreadId_, kPlayBlock, 0, 0);
}

std::unique_ptr<AudioBlock> CCameraAudio::TakeBlockToPlay() {
  std::lock_guard<std::mutex> hold(toPlayMutex_);
  if (toPlay_.empty()) return nullptr;
  std::unique_ptr<AudioBlock> block = std::move(toPlay_.front());
  toPlay_.pop_front();
  return block;
}

void CCameraAudio::RunAssembleThread() {
  using Result = AudioBlockAssembler::Result;
  while (flags_ & kListening) {
    Sleep(1);
    const bool playOn = playOn_;
    const Result result = assembler_.AssembleBlock(playOn);
    if (result == Result::kDroppedFull) Sleep(kAudioFullPauseMs);
    // Due blocks are released whether or not this pass assembled one, so the end of a sound is
    // not held back until the camera sends more.
    bool released = false;
    if (playOn) {
      if (std::unique_ptr<AudioBlock> block = assembler_.TakeDueBlock(kPlayDelayMs)) {
        HandToWaveThread(std::move(block));
        released = true;
      }
    }
    if (!released && (result != Result::kQueued || !playOn)) Sleep(kAudioIdlePauseMs);
  }
}

void CCameraAudio::RunWaveThread() {
  MSG msg;
  PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue exists before any post
  const DWORD self = GetCurrentThreadId();
  std::unique_ptr<WaveDevice> device = MakeWaveDevice();
  const WAVEFORMATEX format = CameraWaveFormat();
  const bool inputOk = device->OpenInput(self, format);
  if (!device->OpenOutput(self, format)) {
    if (inputOk) device->CloseInput();
    inputOpened_ = false;
    return;
  }
  device->SetOutputVolume(0xFFFFFFFF);

  PlaybackBuffers playback;
  WAVEHDR output[2] = {};
  for (int i = 0; i < 2; ++i) {
    output[i].lpData = reinterpret_cast<LPSTR>(playback.Data(i));
    output[i].dwBufferLength = PlaybackBuffers::kBufferBytes;
    device->PrepareOutput(&output[i]);
  }
  const PlaybackBuffers::Writer write = [&](int buffer, size_t length) {
    output[buffer].dwBufferLength = static_cast<DWORD>(length);
    output[buffer].dwFlags &= ~WHDR_DONE;
    return device->WriteOutput(&output[buffer]);
  };

  CaptureBuffers capture;
  for (int i = 0; i < 2; ++i) {
    capture.data[i].assign(kTalkCaptureBytes, 0);
    capture.headers[i].lpData = reinterpret_cast<LPSTR>(capture.data[i].data());
    capture.headers[i].dwBufferLength = kTalkCaptureBytes;
    if (inputOk) device->PrepareInput(&capture.headers[i]);
  }
  bool capturing = false;
  // A start that came before the input said it was open (a busy PC can take longer than the
  // talk start waits for it) is kept and carried out when it opens, instead of being lost while
  // the talk reports success.
  bool captureWanted = false;
  uint32_t serial = 0;
  AdpcmState encoder;
  auto startCapture = [&] {
    capturing = true;
    device->AddInputBuffer(&capture.headers[0]);
    device->AddInputBuffer(&capture.headers[1]);
    device->StartInput();
    serial = 0;
    encoder = AdpcmState();
  };

  bool running = true;
  while (running && flags_ != 0 && GetMessage(&msg, nullptr, 0, 0) > 0) {
    switch (msg.message) {
      case MM_WOM_OPEN:
        SetEvent(outputOpenedEvent_);
        break;
      case MM_WIM_OPEN:
        inputOpened_ = true;
        if (captureWanted) {
          captureWanted = false;
          startCapture();
        }
        break;
      case MM_WOM_CLOSE:
      case kEndWaveThread:
        running = false;
        break;
      case kPlayBlock:
        if (std::unique_ptr<AudioBlock> block = TakeBlockToPlay())
          playback.OnBlock(block->pcm.data(), block->pcm.size(), write);
        break;
      case MM_WOM_DONE: {
        const int buffer = reinterpret_cast<WAVEHDR*>(msg.lParam) == &output[0] ? 0 : 1;
        if (flags_ & kListening) {
          playback.OnDone(buffer, write);
        } else {
          playback.MarkFree(buffer);  // so a later listen on this thread finds both buffers free
        }
        break;
      }
      case kStartCapture:
        if (msg.wParam != 1) break;
        if (inputOpened_) {
          startCapture();
        } else if (inputOk) {
          captureWanted = true;
        }
        break;
      case kStopCapture:
        captureWanted = false;
        capturing = false;
        if (inputOpened_) device->ResetInput();
        break;
      case MM_WIM_DATA: {
        WAVEHDR* header = reinterpret_cast<WAVEHDR*>(msg.lParam);
        TalkPacketSink* target = talkTarget_;
        if (!capturing || !target) break;  // the buffer stays with us until the next start
        std::unique_ptr<TalkPacket> packet;
        if (header->dwBytesRecorded > 0) {
          packet = std::make_unique<TalkPacket>();
          packet->tick = GetTickCount();
          packet->serial = serial++;
          packet->time = static_cast<uint32_t>(std::time(nullptr));
          int16_t samples[kTalkCaptureBytes / 2] = {};
          std::memcpy(samples, header->lpData, std::min<size_t>(header->dwBytesRecorded, kTalkCaptureBytes));
          if (kTalkEncoderRestartsPerBuffer) encoder = AdpcmState();
          AdpcmEncode(samples, kTalkCaptureBytes, packet->data, encoder);
        }
        device->AddInputBuffer(header);
        if (packet) target->SendTalkPacket(std::move(packet));
        break;
      }
      default:
        break;
    }
  }

  device->ResetOutput();
  if (inputOk) device->ResetInput();
  for (int i = 0; i < 2; ++i) {
    device->UnprepareOutput(&output[i]);
    if (inputOk) device->UnprepareInput(&capture.headers[i]);
  }
  device->CloseOutput();
  if (inputOk) device->CloseInput();
  inputOpened_ = false;
  ResetEvent(outputOpenedEvent_);
}

}  // namespace bseries
