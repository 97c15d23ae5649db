/*
 * Turns decoded blocks of varying arrival into a steady alternation of two output buffers. Blocks
 * collect in a pending store; a full store starts both buffers, and after that either a new block
 * or a finished buffer triggers the next write. The busy flags tell which buffer the output holds,
 * and its bytes must not be touched meanwhile.
 */
#include "PlaybackBuffers.h"

#include <algorithm>
#include <cstring>

namespace bseries {

PlaybackBuffers::PlaybackBuffers() {
  // Sized once and never resized, so the pointers from Data() stay valid in the wave headers.
  buffers_[0].assign(kBufferBytes, 0);
  buffers_[1].assign(kBufferBytes, 0);
}

// The caller makes sure that length exceeds neither the pending bytes nor kBufferBytes.
void PlaybackBuffers::Send(int buffer, size_t length, const Writer& write) {
  std::memcpy(buffers_[buffer].data(), pending_.data(), length);
  pending_.erase(pending_.begin(), pending_.begin() + length);
  busy_[buffer] = write(buffer, length);
}

void PlaybackBuffers::OnBlock(const uint8_t* data, size_t length, const Writer& write) {
  if (pending_.size() >= kPendingLimit) return;
  // A block that fits only in part is cut to the room left.
  length = std::min(length, kPendingLimit - pending_.size());
  pending_.insert(pending_.end(), data, data + length);

  if (!started_) {
    if (pending_.size() < kPendingLimit || busy_[0] || busy_[1]) return;
    Send(0, kBufferBytes, write);
    Send(1, kBufferBytes, write);
    started_ = true;
    return;
  }
  if (pending_.size() < kBufferBytes) return;
  if (!busy_[0]) {
    Send(0, kBufferBytes, write);
  } else if (!busy_[1]) {
    Send(1, kBufferBytes, write);
  }
}

void PlaybackBuffers::OnDone(int buffer, const Writer& write) {
  busy_[buffer] = false;
  // May send a short buffer rather than leave a gap. With nothing pending the buffer stays free,
  // and OnBlock fills it once a whole buffer's worth has come.
  if (!pending_.empty()) Send(buffer, std::min(pending_.size(), kBufferBytes), write);
}

}  // namespace bseries
