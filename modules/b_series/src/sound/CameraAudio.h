#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "AudioBlockAssembler.h"
#include "TalkPacket.h"

namespace bseries {

// Where the operator's captured voice goes: the session, which sends it on the video channel.
class TalkPacketSink {
 public:
  virtual ~TalkPacketSink() = default;
  // Called on the audio thread for each captured buffer.
  virtual void SendTalkPacket(std::unique_ptr<TalkPacket> packet) = 0;
};

// A session's sound: plays the camera's ADPCM packets through the sound output, one second
// behind the camera's clock, and captures the microphone as talk packets. A wave thread owns the
// sound output and input (and takes thread messages); an assemble thread turns received packets
// into blocks and hands each to the wave thread when its play time has come.
class CCameraAudio : public std::enable_shared_from_this<CCameraAudio> {
 public:
  enum ThreadMessage : UINT {
    kEndWaveThread = 2024,
    kPlayBlock = 2025,
    kStartCapture = 2027,
    kStopCapture = 2028,
  };
  static constexpr uint32_t kPlayDelayMs = 1000;

  // clock: milliseconds for play times; the tick count when null.
  explicit CCameraAudio(std::function<uint32_t()> clock = nullptr);
  ~CCameraAudio();
  CCameraAudio(const CCameraAudio&) = delete;
  CCameraAudio& operator=(const CCameraAudio&) = delete;

  // A packet received from the camera (length bytes of ADPCM; its time stamp in units of 10 ms).
  void AddPacket(const uint8_t* data, size_t length, uint32_t timeStamp);

  // 1, or -2 when the sound output did not open within 3 seconds.
  int StartListen();
  void StopListen();
  // Captured buffers go to target until StopTalk. False when the wave thread could not start.
  bool StartTalk(TalkPacketSink* target);
  void StopTalk();
  // Blocks are kept for playing only while this is on. Taken only while the wave thread runs
  // and flag is 0.
  void SetPlayEnabled(int flag, bool on);

  bool IsListenOff() const { return !(flags_ & kListening); }
  bool IsTalkOff() const { return !(flags_ & kTalking); }

 private:
  enum Flag : uint16_t { kListening = 2, kTalking = 4 };

  void RunWaveThread();
  void RunAssembleThread();
  bool WaveThreadRunning() const;
  bool AssembleThreadRunning() const;
  bool StartWaveThread();
  void EndWaveThreadWhenIdle();
  void StopListenLocked();
  void StopTalkLocked();
  void HandToWaveThread(std::unique_ptr<AudioBlock> block);
  std::unique_ptr<AudioBlock> TakeBlockToPlay();

  AudioBlockAssembler assembler_;
  std::mutex controlMutex_;  // start and stop calls from client threads
  std::atomic<uint16_t> flags_{0};
  std::atomic<bool> playOn_{false};
  std::atomic<TalkPacketSink*> talkTarget_{nullptr};
  std::atomic<bool> inputOpened_{false};
  HANDLE outputOpenedEvent_;

  HANDLE waveThread_ = nullptr;
  std::atomic<DWORD> waveThreadId_{0};
  HANDLE assembleThread_ = nullptr;
  std::atomic<DWORD> assembleThreadId_{0};

  std::mutex toPlayMutex_;  // blocks on their way from the assemble to the wave thread
  std::deque<std::unique_ptr<AudioBlock>> toPlay_;
};

}  // namespace bseries
