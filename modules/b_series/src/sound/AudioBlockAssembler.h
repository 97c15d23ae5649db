#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "NamedMutex.h"
#include "SeriesTraits.h"

// The camera's sound on its way to the speaker: received ADPCM packets are queued, taken four at
// a time, decoded into blocks of PCM (2,560 bytes, 160 ms, from a B camera; 8,192 bytes from an
// L camera) and held until their play time, which follows the camera's time stamps (units of
// 10 ms) on the local clock.
namespace bseries {

struct AudioBlock {
  uint32_t playTime = 0;  // local tick, ms
  std::vector<uint8_t> pcm;
};

class AudioBlockAssembler {
 public:
  static constexpr size_t kMaxPackets = 2560;
  static constexpr size_t kPacketsPerBlock = 4;
  static constexpr size_t kMaxBlocks = kAudioMaxBlocks;
  static constexpr size_t kPacketAdpcmBytes = kAudioPacketAdpcmBytes;  // more in a packet is not played
  static constexpr size_t kPacketPcmBytes = kAudioPacketPcmBytes;
  static constexpr size_t kBlockBytes = kPacketsPerBlock * kPacketPcmBytes;

  enum class Result { kNotEnoughPackets, kQueued, kDroppedPlayOff, kDroppedFull };

  // clock: milliseconds, the local tick count in production.
  explicit AudioBlockAssembler(std::function<uint32_t()> clock);

  // Sound that cannot be played in time is lost, not delayed: beyond 2,560 waiting packets a new
  // one is dropped.
  void AddPacket(const uint8_t* data, size_t length, uint32_t timeStamp);

  // Takes four packets into one block; the block is kept only while playing is on and fewer
  // than kMaxBlocks blocks wait.
  Result AssembleBlock(bool playOn);

  // The oldest block once its play time lies at least delayMs in the past; else null.
  std::unique_ptr<AudioBlock> TakeDueBlock(uint32_t delayMs);

  // Forgets every packet and block, and the time base.
  void Clear();

  size_t PacketCount() const;
  size_t BlockCount() const;

 private:
  struct Packet {
    uint32_t timeStamp;
    std::vector<uint8_t> data;
  };

  uint32_t PlayTimeFor(uint32_t timeStamp);

  // The L build guards both lists with the library's process-wide mutex.
  class ListLock {
   public:
    ListLock() {
      if (kAudioListsUseDeviceListMutex) named_.emplace(kDeviceListMutexName);
    }
    void lock() {
      if (named_) named_->Lock();
      else own_.lock();
    }
    void unlock() {
      if (named_) named_->Unlock();
      else own_.unlock();
    }

   private:
    std::mutex own_;
    std::optional<NamedMutex> named_;
  };

  std::function<uint32_t()> clock_;
  mutable ListLock mutex_;
  std::deque<Packet> packets_;
  std::deque<std::unique_ptr<AudioBlock>> blocks_;
  uint32_t baseTimeStamp_ = 0;
  uint32_t baseTick_ = 0;
};

}  // namespace bseries
