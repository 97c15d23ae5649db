#include "AudioBlockAssembler.h"

#include <algorithm>
#include <cstring>

#include "Adpcm.h"

namespace bseries {
namespace {

// A jump of more than 600 s (or any step backwards) in the camera's time stamps starts a new
// time base.
constexpr uint32_t kMaxTimeStampStep = 60000;

}  // namespace

AudioBlockAssembler::AudioBlockAssembler(std::function<uint32_t()> clock) : clock_(std::move(clock)) {}

void AudioBlockAssembler::AddPacket(const uint8_t* data, size_t length, uint32_t timeStamp) {
  if (!data && length) return;
  // Bytes beyond what a block plays are never read: they are not kept either.
  const size_t kept = std::min(length, kPacketAdpcmBytes);
  Packet packet{timeStamp, std::vector<uint8_t>(data, data + kept)};
  std::lock_guard<ListLock> hold(mutex_);
  if (packets_.size() >= kMaxPackets) return;
  packets_.push_back(std::move(packet));
}

uint32_t AudioBlockAssembler::PlayTimeFor(uint32_t timeStamp) {
  if (baseTimeStamp_ == 0 || timeStamp - baseTimeStamp_ > kMaxTimeStampStep) {
    baseTimeStamp_ = timeStamp;
    baseTick_ = clock_();
  }
  return baseTick_ + 10 * timeStamp - 10 * baseTimeStamp_;
}

AudioBlockAssembler::Result AudioBlockAssembler::AssembleBlock(bool playOn) {
  std::vector<Packet> taken;
  {
    std::lock_guard<ListLock> hold(mutex_);
    if (packets_.size() < kPacketsPerBlock) return Result::kNotEnoughPackets;
    for (size_t i = 0; i < kPacketsPerBlock; ++i) {
      taken.push_back(std::move(packets_.front()));
      packets_.pop_front();
    }
  }

  auto block = std::make_unique<AudioBlock>();
  block->playTime = PlayTimeFor(taken.front().timeStamp);
  block->pcm.assign(kBlockBytes, 0);  // a short packet leaves the rest of its share silent
  for (size_t i = 0; i < taken.size(); ++i) {
    AdpcmState fresh;  // every packet starts the decoder afresh
    const size_t bytes = std::min(taken[i].data.size(), kPacketAdpcmBytes);
    int16_t samples[kPacketPcmBytes / 2];
    AdpcmDecode(taken[i].data.data(), bytes, samples, fresh);
    std::memcpy(&block->pcm[i * kPacketPcmBytes], samples, bytes * 4);
  }

  if (!playOn) return Result::kDroppedPlayOff;
  std::lock_guard<ListLock> hold(mutex_);
  if (blocks_.size() >= kMaxBlocks) return Result::kDroppedFull;
  blocks_.push_back(std::move(block));
  return Result::kQueued;
}

std::unique_ptr<AudioBlock> AudioBlockAssembler::TakeDueBlock(uint32_t delayMs) {
  std::lock_guard<ListLock> hold(mutex_);
  if (blocks_.empty()) return nullptr;
  // Signed: a block whose play time is still ahead is not due, however the tick wraps.
  const int32_t age = static_cast<int32_t>(clock_() - blocks_.front()->playTime);
  if (age < static_cast<int32_t>(delayMs)) return nullptr;
  std::unique_ptr<AudioBlock> block = std::move(blocks_.front());
  blocks_.pop_front();
  return block;
}

void AudioBlockAssembler::Clear() {
  std::lock_guard<ListLock> hold(mutex_);
  packets_.clear();
  blocks_.clear();
  baseTimeStamp_ = 0;
  baseTick_ = 0;
}

size_t AudioBlockAssembler::PacketCount() const {
  std::lock_guard<ListLock> hold(mutex_);
  return packets_.size();
}

size_t AudioBlockAssembler::BlockCount() const {
  std::lock_guard<ListLock> hold(mutex_);
  return blocks_.size();
}

}  // namespace bseries
