/*
 * Runs one stream over its own connection. Open sends the request and keeps the server's stream
 * id; after that a single worker thread either shows frames at their pace or hands the raw bytes
 * to the download callback. Callers steer the thread through fields under the pace lock and wake
 * it with paceChanged_, while callbacks are copied under a lock of their own and run inside the
 * gate. Open has to succeed before the thread is started, and after Stop no thread can be started.
 */
#include "StreamSession.h"

#include <cstring>

#include "StreamFraming.h"
#include "ThreadEnd.h"

namespace replaycall {

namespace {
constexpr long kOpenReplyWaitMs = 10000;
constexpr uint32_t kLargestGapMs = 3000;
constexpr size_t kDownloadPiece = 65536;

// The magic fields are four bytes without a terminator, so they are compared by length and not as
// strings.
bool MagicIs(const char (&magic)[4], const char* expected) { return std::memcmp(magic, expected, 4) == 0; }
}  // namespace

StreamSession::StreamSession(uint32_t id, uint32_t login, int mode, HWND window)
    : id_(id), login_(login), mode_(mode), window_(window), readTimeoutMs_(ReadTimeoutMs()) {}

int StreamSession::Open(const sockaddr_in& peer, long connectTimeoutMs, uint32_t openMode, const void* payload,
                        uint32_t length) {
  if (!socket_.Connect(peer, connectTimeoutMs)) return RC_ERR_CONNECT;
  const uint32_t command = IsDownload() ? PB_CMD_DOWNLOAD : PB_CMD_PLAY;
  if (!socket_.Send(FirstRequest(command, openMode, payload, length))) return RC_ERR_CONNECT;
  PlaybackPacketHeader reply{};
  if (socket_.ReceiveExact(&reply, sizeof reply, stop_, kOpenReplyWaitMs) != WireSocket::Received::kAll)
    return RC_ERR_CONNECT;
  // The reply has to repeat the command that was sent. An answer that does not, or that carries
  // another code than PB_OK, is a refusal; no complete answer within 10 seconds is RC_ERR_CONNECT.
  if (reply.command != command || reply.argument != PB_OK) return RC_ERR_REFUSED;
  streamId_ = reply.argument2;
  return RC_OK;
}

void StreamSession::SetStateCallback(ReplaycallStateCallBack callback, void* user) {
  std::lock_guard<std::mutex> hold(callbackLock_);
  stateCallback_ = callback;
  stateUser_ = user;
}

int StreamSession::SetDownloadCallback(ReplaycallDownloadCallBack callback, void* user) {
  if (!IsDownload()) return RC_ERR_STATE;
  {
    std::lock_guard<std::mutex> hold(callbackLock_);
    downloadCallback_ = callback;
    downloadUser_ = user;
  }
  // The callback is stored before the thread starts, so the first piece already finds it. A later
  // call only exchanges the callback, because StartThread leaves a started thread alone.
  return StartThread(&StreamSession::RunDownload);
}

int StreamSession::Play() {
  if (IsDownload()) return RC_ERR_STATE;
  {
    std::lock_guard<std::mutex> hold(paceLock_);
    // Play also resumes after single steps: steps not yet used are dropped, and the next frame
    // sets a new pace so the pause is not caught up.
    paused_ = false;
    stepsAllowed_ = 0;
    repace_ = true;
  }
  paceChanged_.notify_all();
  return StartThread(&StreamSession::RunPlayback);
}

int StreamSession::StepOneFrame() {
  if (IsDownload()) return RC_ERR_STATE;
  {
    std::lock_guard<std::mutex> hold(paceLock_);
    // Steps add up, so three quick calls let three video frames through. Since paused_ is set
    // before the thread starts, a stream opened this way shows one frame and waits.
    paused_ = true;
    ++stepsAllowed_;
  }
  paceChanged_.notify_all();
  return StartThread(&StreamSession::RunPlayback);
}

void StreamSession::SetRate(int code) {
  {
    std::lock_guard<std::mutex> hold(paceLock_);
    pace_ = PaceOfRateCode(code);
    repace_ = true;
  }
  paceChanged_.notify_all();
}

void StreamSession::Repace() {
  {
    std::lock_guard<std::mutex> hold(paceLock_);
    repace_ = true;
  }
  paceChanged_.notify_all();
}

void StreamSession::Stop() {
  {
    // Under the pace lock, so a thread about to wait for a paused frame cannot miss it.
    std::lock_guard<std::mutex> hold(paceLock_);
    stop_ = true;
  }
  paceChanged_.notify_all();
  // The notification reaches a thread waiting for a frame's time; the shutdown is for one waiting
  // on the socket.
  socket_.Shutdown();
}

int StreamSession::Close() {
  // Stopping first means the thread has its reason to leave before EndThread waits for it.
  Stop();
  return EndThread(gate_, thread_, "stream", id_);
}

void StreamSession::Counts(int* video, int* audioPlayed, int* audioDropped) const {
  if (video) *video = videoFrames_;
  if (audioPlayed) *audioPlayed = audioPlayed_;
  if (audioDropped) *audioDropped = audioDropped_;
}

int StreamSession::StartThread(void (StreamSession::*body)()) {
  if (stop_) return RC_ERR_STATE;
  // The exchange lets one caller start the thread; others get RC_OK for the one already started,
  // even if it has finished. The thread's own shared pointer keeps the session alive until the
  // body returns, whoever else lets go of it.
  if (started_.exchange(true)) return RC_OK;
  std::shared_ptr<StreamSession> self = shared_from_this();
  if (thread_.Start([self, body] { ((*self).*body)(); })) return RC_OK;
  // Clearing the flag lets a later call try again after a failed start.
  started_ = false;
  return RC_ERR_THREAD;
}

void StreamSession::RunPlayback() {
  // A playback stopped by the caller reports no state.
  const Outcome outcome = PlayFrames();
  if (outcome == Outcome::kEnded) Report(RC_STATE_ENDED);
  if (outcome == Outcome::kFailed) Report(RC_STATE_FAILED);
}

StreamSession::Outcome StreamSession::PlayFrames() {
  StreamFileHeader file{};
  WireSocket::Received got = socket_.ReceiveExact(&file, sizeof file, stop_, readTimeoutMs_);
  if (got == WireSocket::Received::kStopped) return Outcome::kStopped;
  if (got != WireSocket::Received::kAll || !MagicIs(file.magic, PB_MAGIC_FILE)) return Outcome::kFailed;

  std::vector<char> payload;
  FrameState state;
  state.width = file.width;
  state.height = file.height;
  for (;;) {
    StreamFrameHeader frame{};
    got = socket_.ReceiveExact(&frame, sizeof frame, stop_, readTimeoutMs_);
    if (got == WireSocket::Received::kStopped) return Outcome::kStopped;
    // The server closes the connection after the last frame.
    if (got == WireSocket::Received::kClosed) return Outcome::kEnded;
    // The length is checked before the buffer is resized, so a frame cannot demand more than
    // PB_FRAME_PAYLOAD_MAX bytes.
    if (got != WireSocket::Received::kAll || frame.length > PB_FRAME_PAYLOAD_MAX) return Outcome::kFailed;
    payload.resize(frame.length);
    // The payload is not decoded, but it has to be read because the next header follows directly
    // behind it.
    if (frame.length) {
      got = socket_.ReceiveExact(payload.data(), frame.length, stop_, readTimeoutMs_);
      if (got == WireSocket::Received::kStopped) return Outcome::kStopped;
      if (got != WireSocket::Received::kAll) return Outcome::kFailed;
    }
    if (MagicIs(frame.magic, PB_MAGIC_AUDIO)) {
      // No sound card is driven: a muted playback drops its sound, an unmuted one counts it played.
      (mute_ ? audioDropped_ : audioPlayed_)++;
      continue;
    }
    // Records of other kinds (the file's frame index among them) are not frames.
    if (!MagicIs(frame.magic, PB_MAGIC_VIDEO)) continue;
    if (!WaitUntilDue(frame.timeMs)) return Outcome::kStopped;
    state.timeMs = frame.timeMs;
    state.count = static_cast<uint32_t>(++videoFrames_);
    state.key = frame.flag == PB_FRAME_KEY;
    picture_.Draw(state);
    picture_.Present(window_);
  }
}

// Returns true when the frame should be shown now and false on a stop. anchorTick_ and
// anchorTimeMs_ record when a frame of a known time was shown, and later frames are measured from
// that pair. Each wake goes round the loop again, because the stop, pause or rate may have
// changed.
bool StreamSession::WaitUntilDue(uint32_t timeMs) {
  std::unique_lock<std::mutex> hold(paceLock_);
  for (;;) {
    if (stop_) return false;
    if (paused_) {
      if (stepsAllowed_ > 0) {
        --stepsAllowed_;
        // The frame after a step starts a new pace, so the time spent paused does not count as
        // delay.
        repace_ = true;
        return true;
      }
      paceChanged_.wait(hold);
      continue;
    }
    const ULONGLONG now = GetTickCount64();
    // The test for an earlier time, as after a seek back, also keeps the unsigned subtraction
    // below from wrapping.
    if (repace_ || timeMs < anchorTimeMs_) {
      repace_ = false;
      anchorTick_ = now;
      anchorTimeMs_ = timeMs;
      return true;
    }
    // A due time far ahead (a seek forward, the next file of a playback by time) starts a new
    // pace instead of waiting out the gap.
    const ULONGLONG due = anchorTick_ + static_cast<ULONGLONG>(timeMs - anchorTimeMs_) * pace_.denominator / pace_.numerator;
    // A frame 1000 ms after the anchor is due after 500 ms at rate code 3 (4/2) and after 2000 ms
    // at -3 (2/4). One due more than 3000 ms from now is shown at once.
    if (due > now + kLargestGapMs) {
      anchorTick_ = now;
      anchorTimeMs_ = timeMs;
      return true;
    }
    if (due <= now) return true;
    // A timed wait, not a sleep, so a stop, step or new rate takes effect at once.
    paceChanged_.wait_for(hold, std::chrono::milliseconds(due - now));
  }
}

void StreamSession::RunDownload() {
  // Only a close right after a whole record ends a stream; a reset, a cut inside a record, a
  // stalled server or bytes that are no stream fail the download.
  StreamFraming framing;
  std::vector<char> piece(kDownloadPiece);
  for (;;) {
    size_t got = 0;
    const WireSocket::Received result = socket_.ReceiveSome(piece.data(), piece.size(), &got, stop_, readTimeoutMs_);
    if (result == WireSocket::Received::kStopped) return;
    if (result == WireSocket::Received::kAll) {
      // The framing only watches. The bytes are handed on as they came, including the piece that
      // breaks it, and it decides just how the stream is said to have ended.
      const bool inStep = framing.Take(piece.data(), got);
      HandOn(piece.data(), static_cast<uint32_t>(got));
      if (inStep) continue;
    }
    const bool whole = result == WireSocket::Received::kClosed && framing.AtRecordEnd();
    // The state goes out before the empty piece that tells the download callback no more data
    // follows. A stopped download sends neither.
    Report(whole ? RC_STATE_ENDED : RC_STATE_FAILED);
    HandOn(piece.data(), 0);
    return;
  }
}

void StreamSession::HandOn(const char* data, uint32_t length) {
  // The callback is copied under the lock but called after its release, so it may set callbacks
  // itself without blocking on callbackLock_.
  gate_.Pass([&] {
    ReplaycallDownloadCallBack callback;
    void* user;
    {
      std::lock_guard<std::mutex> hold(callbackLock_);
      callback = downloadCallback_;
      user = downloadUser_;
    }
    if (callback) callback(id_, data, length, user);
  });
}

void StreamSession::Report(int state) {
  // Works as HandOn does: copied under the lock, called outside it, and skipped when no callback
  // is set.
  gate_.Pass([&] {
    ReplaycallStateCallBack callback;
    void* user;
    {
      std::lock_guard<std::mutex> hold(callbackLock_);
      callback = stateCallback_;
      user = stateUser_;
    }
    if (callback) callback(id_, state, user);
  });
}

}  // namespace replaycall
