#include "StreamSession.h"

#include <cstring>

namespace replaycall {

namespace {
constexpr long kOpenReplyWaitMs = 10000;
constexpr DWORD kThreadJoinMs = 3000;
constexpr uint32_t kLargestGapMs = 3000;
constexpr size_t kDownloadPiece = 65536;

bool MagicIs(const char (&magic)[4], const char* expected) { return std::memcmp(magic, expected, 4) == 0; }
}  // namespace

StreamSession::StreamSession(uint32_t id, uint32_t login, int mode, HWND window)
    : id_(id), login_(login), mode_(mode), window_(window) {}

StreamSession::~StreamSession() { Close(); }

int StreamSession::Open(const sockaddr_in& peer, long connectTimeoutMs, uint32_t openMode, const void* payload,
                        uint32_t length) {
  if (!socket_.Connect(peer, connectTimeoutMs)) return RC_ERR_CONNECT;
  const uint32_t command = IsDownload() ? PB_CMD_DOWNLOAD : PB_CMD_PLAY;
  if (!socket_.Send(FirstRequest(command, openMode, payload, length))) return RC_ERR_CONNECT;
  PlaybackPacketHeader reply{};
  if (socket_.ReceiveExact(&reply, sizeof reply, stop_, kOpenReplyWaitMs) != WireSocket::Received::kAll)
    return RC_ERR_CONNECT;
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
  return StartThread(&StreamSession::RunDownload) ? RC_OK : RC_ERR_STATE;
}

int StreamSession::Play() {
  if (IsDownload()) return RC_ERR_STATE;
  {
    std::lock_guard<std::mutex> hold(paceLock_);
    paused_ = false;
    stepsAllowed_ = 0;
    repace_ = true;
  }
  paceChanged_.notify_all();
  StartThread(&StreamSession::RunPlayback);
  return RC_OK;
}

int StreamSession::StepOneFrame() {
  if (IsDownload()) return RC_ERR_STATE;
  {
    std::lock_guard<std::mutex> hold(paceLock_);
    paused_ = true;
    ++stepsAllowed_;
  }
  paceChanged_.notify_all();
  StartThread(&StreamSession::RunPlayback);
  return RC_OK;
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
  stop_ = true;
  paceChanged_.notify_all();
  socket_.Shutdown();
}

void StreamSession::Close() {
  Stop();
  thread_.Join(kThreadJoinMs);
}

void StreamSession::Counts(int* video, int* audioPlayed, int* audioDropped) const {
  if (video) *video = videoFrames_;
  if (audioPlayed) *audioPlayed = audioPlayed_;
  if (audioDropped) *audioDropped = audioDropped_;
}

bool StreamSession::StartThread(void (StreamSession::*body)()) {
  if (started_.exchange(true)) return true;
  std::shared_ptr<StreamSession> self = shared_from_this();
  return thread_.Start([self, body] { ((*self).*body)(); });
}

void StreamSession::RunPlayback() {
  const Outcome outcome = PlayFrames();
  if (outcome == Outcome::kEnded) Report(RC_STATE_ENDED);
  if (outcome == Outcome::kFailed) Report(RC_STATE_FAILED);
}

StreamSession::Outcome StreamSession::PlayFrames() {
  StreamFileHeader file{};
  WireSocket::Received got = socket_.ReceiveExact(&file, sizeof file, stop_);
  if (got == WireSocket::Received::kStopped) return Outcome::kStopped;
  if (got != WireSocket::Received::kAll || !MagicIs(file.magic, PB_MAGIC_FILE)) return Outcome::kFailed;

  std::vector<char> payload;
  FrameState state;
  state.width = file.width;
  state.height = file.height;
  for (;;) {
    StreamFrameHeader frame{};
    got = socket_.ReceiveExact(&frame, sizeof frame, stop_);
    if (got == WireSocket::Received::kStopped) return Outcome::kStopped;
    // The server closes the connection after the last frame.
    if (got == WireSocket::Received::kClosed) return Outcome::kEnded;
    if (got != WireSocket::Received::kAll || frame.length > PB_FRAME_PAYLOAD_MAX) return Outcome::kFailed;
    payload.resize(frame.length);
    if (frame.length) {
      got = socket_.ReceiveExact(payload.data(), frame.length, stop_);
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

bool StreamSession::WaitUntilDue(uint32_t timeMs) {
  std::unique_lock<std::mutex> hold(paceLock_);
  for (;;) {
    if (stop_) return false;
    if (paused_) {
      if (stepsAllowed_ > 0) {
        --stepsAllowed_;
        repace_ = true;
        return true;
      }
      paceChanged_.wait(hold);
      continue;
    }
    const ULONGLONG now = GetTickCount64();
    if (repace_ || timeMs < anchorTimeMs_) {
      repace_ = false;
      anchorTick_ = now;
      anchorTimeMs_ = timeMs;
      return true;
    }
    // A due time far ahead (a seek forward, the next file of a playback by time) starts a new
    // pace instead of waiting out the gap.
    const ULONGLONG due = anchorTick_ + static_cast<ULONGLONG>(timeMs - anchorTimeMs_) * pace_.denominator / pace_.numerator;
    if (due > now + kLargestGapMs) {
      anchorTick_ = now;
      anchorTimeMs_ = timeMs;
      return true;
    }
    if (due <= now) return true;
    paceChanged_.wait_for(hold, std::chrono::milliseconds(due - now));
  }
}

void StreamSession::RunDownload() {
  std::vector<char> piece(kDownloadPiece);
  for (;;) {
    size_t got = 0;
    const WireSocket::Received result = socket_.ReceiveSome(piece.data(), piece.size(), &got, stop_);
    if (result == WireSocket::Received::kStopped) return;
    ReplaycallDownloadCallBack callback;
    void* user;
    {
      std::lock_guard<std::mutex> hold(callbackLock_);
      callback = downloadCallback_;
      user = downloadUser_;
    }
    if (result != WireSocket::Received::kAll) {
      if (callback) callback(id_, piece.data(), 0, user);
      return;
    }
    if (callback) callback(id_, piece.data(), static_cast<uint32_t>(got), user);
  }
}

void StreamSession::Report(int state) {
  ReplaycallStateCallBack callback;
  void* user;
  {
    std::lock_guard<std::mutex> hold(callbackLock_);
    callback = stateCallback_;
    user = stateUser_;
  }
  if (callback) callback(id_, state, user);
}

}  // namespace replaycall
