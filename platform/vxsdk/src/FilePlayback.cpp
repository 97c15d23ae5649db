/*
 * Plays the pictures of an AVI file into a window from a thread that paces itself by the system
 * tick count, while callers steer it through Control. Both sides share position, speed, clock and
 * state under mutex_, and changed_ wakes the thread when a command alters them; frames are read
 * and drawn and the end is reported with mutex_ released. The object must be held by a shared_ptr
 * before Start, because the thread keeps a reference to it. At the end of the file the thread
 * finishes, and a later play or seek starts another.
 */
#include "FilePlayback.h"

#include <cmath>
#include <vector>

namespace vxsdk {

namespace {
constexpr DWORD kJoinMs = 5000;
constexpr int kRedrawPausedMs = 250;
constexpr unsigned kPlay = 0;
constexpr unsigned kPause = 2;
constexpr unsigned kSpeed = 3;
constexpr unsigned kSeekPercent = 5;
constexpr unsigned kQuery = 9;
}  // namespace

double FilePlayback::SpeedOfCode(int code) {
  // Negative codes slow down in tenths: -1 gives 0.9 and -9 gives 0.1. No valid code yields 0, so
  // 0 can mean a bad code, and speed_ stays usable as a divisor.
  if (code >= -9 && code <= -1) return (10 + code) / 10.0;
  if (code == 0 || code == 1) return 1.0;
  if (code >= 2 && code <= 10) return code;
  return 0;
}

std::shared_ptr<FilePlayback> FilePlayback::Open(const std::string& path, HWND window) {
  std::unique_ptr<AviReader> reader = AviReader::Open(path);
  if (!reader) return nullptr;
  return std::shared_ptr<FilePlayback>(new FilePlayback(std::move(reader), window));
}

FilePlayback::FilePlayback(std::unique_ptr<AviReader> reader, HWND window) : reader_(std::move(reader)) {
  output_.SetWindow(window);
}

bool FilePlayback::Start() {
  // The first picture shows at once; the rest waits for the play command, so a caller can
  // register for the end of the file before it can come.
  std::vector<uint8_t> picture;
  if (reader_->ReadVideoFrame(0, &picture)) output_.Show(picture.data(), picture.size(), 0, nullptr);
  std::lock_guard<std::mutex> threadHold(threadMutex_);
  std::shared_ptr<FilePlayback> self = shared_from_this();
  return thread_.Start([self] { self->Run(); });
}

void FilePlayback::Close() {
  {
    // stop_ changes under the lock, so the thread cannot miss it between testing the flag and
    // starting to wait.
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  std::lock_guard<std::mutex> threadHold(threadMutex_);
  thread_.Join(kJoinMs);
}

void FilePlayback::RestartClockLocked() {
  // Needed after a change of position or speed and on leaving a pause. With the old base, paused
  // time would count as playing time and the overdue frames would rush past.
  clockTick_ = GetTickCount64();
  clockFrame_ = nextFrame_;
}

void FilePlayback::Run() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    if (!PlayUntilEnd(hold)) return;
    state_ = State::kEnding;
    hold.unlock();
    FireEvent(VX_EVENT_FILE_END);
    hold.lock();
    // A play or seek while the end was being reported (from the callback, say) goes on here.
    if (stop_ || !restartAfterEnd_) {
      if (!stop_) state_ = State::kEnded;
      return;
    }
    restartAfterEnd_ = false;
    state_ = State::kPlaying;
    RestartClockLocked();
  }
}

bool FilePlayback::PlayUntilEnd(std::unique_lock<std::mutex>& hold) {
  std::vector<uint8_t> picture;
  const double interval = 1000.0 / reader_->FramesPerSecond();
  while (!stop_) {
    if (state_ == State::kPaused) {
      // Nothing repaints the window for us: a picture that was covered comes back.
      if (changed_.wait_for(hold, std::chrono::milliseconds(kRedrawPausedMs)) == std::cv_status::timeout) {
        hold.unlock();
        output_.Redraw();
        hold.lock();
      }
      continue;
    }
    if (nextFrame_ >= reader_->VideoFrames()) return true;
    // Each due time is taken from the clock's base, so rounding does not add up. At 25 frames a
    // second and speed 2, the tenth frame after clockFrame_ is due 10 * 40 / 2 = 200 ms after
    // clockTick_.
    const ULONGLONG due = clockTick_ + static_cast<ULONGLONG>((nextFrame_ - clockFrame_) * interval / speed_);
    const ULONGLONG now = GetTickCount64();
    if (now < due) {
      changed_.wait_for(hold, std::chrono::milliseconds(due - now));
      continue;  // a command may have changed everything meanwhile
    }
    // Advanced before unlocking, so a seek during the read or the drawing keeps the position it
    // set.
    const uint32_t frame = nextFrame_++;
    hold.unlock();
    const bool read = reader_->ReadVideoFrame(frame, &picture);
    if (read) output_.Show(picture.data(), picture.size(), frame, nullptr);
    hold.lock();
    shownFrame_ = frame;
  }
  return false;
}

int FilePlayback::Control(unsigned command, int value, int* out) {
  std::unique_lock<std::mutex> hold(mutex_);
  const double rate = reader_->FramesPerSecond();
  switch (command) {
    case kPlay:
      if (state_ == State::kEnded || state_ == State::kEnding) {
        nextFrame_ = 0;
        return RestartLocked(hold);
      }
      if (state_ == State::kPaused) {
        state_ = State::kPlaying;
        RestartClockLocked();
        changed_.notify_all();
      }
      return VX_OK;
    case kPause:
      if (state_ == State::kPlaying) state_ = State::kPaused;
      changed_.notify_all();
      return VX_OK;
    case kSpeed: {
      const double speed = SpeedOfCode(value);
      if (speed == 0) return VX_ERR_SPEED;
      speed_ = speed;
      RestartClockLocked();
      changed_.notify_all();
      return VX_OK;
    }
    case kSeekPercent: {
      if (value < 0 || value > 100) return VX_ERR_SET_POSITION;
      const uint32_t frames = reader_->VideoFrames();
      nextFrame_ = static_cast<uint32_t>(static_cast<uint64_t>(frames) * static_cast<uint32_t>(value) / 100);
      if (nextFrame_ >= frames) nextFrame_ = frames;  // the end: the file ends at once
      shownFrame_ = nextFrame_;
      RestartClockLocked();
      changed_.notify_all();
      if (state_ == State::kEnded || state_ == State::kEnding) return RestartLocked(hold);
      return VX_OK;
    }
    case kQuery: {
      // The last frame shown is one short of the count. With 250 frames at 25 a second, frame 249
      // would give 9 seconds, while the count gives the full 10.
      const uint32_t position = state_ == State::kEnded ? reader_->VideoFrames() : shownFrame_;
      if (out) *out = static_cast<int>(std::floor(position / rate));
      return static_cast<int>(std::floor(reader_->Seconds()));
    }
    default:
      return VX_ERR_NOT_SUPPORTED;
  }
}

int FilePlayback::RestartLocked(std::unique_lock<std::mutex>& hold) {
  if (stop_) return VX_ERR_PLAY_HANDLE;
  if (state_ == State::kEnding) {
    // The thread is still reporting the end (perhaps this call comes from that report).
    restartAfterEnd_ = true;
    return VX_OK;
  }
  // Set before the lock is dropped: a second play arriving meanwhile finds kPlaying and does not
  // start a second thread.
  state_ = State::kPlaying;
  RestartClockLocked();
  // mutex_ is taken again below while threadMutex_ is held, so waiting for threadMutex_ with
  // mutex_ still locked could deadlock two callers.
  hold.unlock();
  std::lock_guard<std::mutex> threadHold(threadMutex_);
  thread_.Join(kJoinMs);  // it has ended already
  hold.lock();
  if (stop_) return VX_ERR_PLAY_HANDLE;  // closed meanwhile
  hold.unlock();
  std::shared_ptr<FilePlayback> self = shared_from_this();
  return thread_.Start([self] { self->Run(); }) ? VX_OK : VX_ERR_PLAYBACK;
}

}  // namespace vxsdk
