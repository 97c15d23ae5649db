#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "SeriesTraits.h"

// The speaker side of listening: two output buffers (2,560 bytes in the B build, 8,192 in the L
// build) that take turns at the sound output, and a pending store of two buffers' worth.
// Playback starts once the store is full, so the output always has the next buffer queued;
// later blocks refill whichever buffer the output hands back.
namespace bseries {

class PlaybackBuffers {
 public:
  static constexpr size_t kBufferBytes = kPlaybackBufferBytes;
  static constexpr size_t kPendingLimit = 2 * kBufferBytes;

  // Hands buffer (0 or 1) to the output with its first `length` bytes filled. False when the
  // output refused it; the buffer is then free again.
  using Writer = std::function<bool(int buffer, size_t length)>;

  PlaybackBuffers();

  uint8_t* Data(int buffer) { return buffers_[buffer].data(); }

  // A decoded block arrived. Dropped when the pending store is already full.
  void OnBlock(const uint8_t* data, size_t length, const Writer& write);
  // The output finished with the buffer: it takes the next pending bytes, if any.
  void OnDone(int buffer, const Writer& write);
  // The output finished with the buffer, and nothing is to be played now.
  void MarkFree(int buffer) { busy_[buffer] = false; }

  bool Started() const { return started_; }
  size_t Pending() const { return pending_.size(); }

 private:
  void Send(int buffer, size_t length, const Writer& write);

  std::vector<uint8_t> buffers_[2];
  bool busy_[2] = {false, false};
  bool started_ = false;
  std::vector<uint8_t> pending_;
};

}  // namespace bseries
