/*
 * Keeps one device login alive and turns its message stream into callbacks, recordings and window
 * output. A link thread does the reading, pinging and reconnecting; callers' threads send requests
 * and sleep until that thread hands them the matching reply. Frames go through one fixed path:
 * last picture, data callback, recorder, then the window. The connection is replaced after a drop,
 * so users take a shared copy through Current, while live_ and mode_ outlast the drop and let the
 * pictures be asked for again. Start must follow construction by a shared_ptr, and Close ends the
 * thread.
 */
#include "DeviceSession.h"

#include "picture/BitmapFile.h"

namespace vxsdk {

namespace {
constexpr unsigned kDefaultConnectMs = 5000;
constexpr unsigned kDefaultReconnectMs = 5000;
constexpr DWORD kRequestTimeoutMs = 5000;
constexpr DWORD kPingEveryMs = 1000;
// A device that sends nothing at all (not even a ping's reply) for this long is gone.
constexpr DWORD kSilenceMs = 5000;
constexpr DWORD kReceiveSliceMs = 50;
constexpr DWORD kLinkJoinMs = 10000;
constexpr unsigned kLargestRecord = 65536;
constexpr int kJpegData = 1;
}  // namespace

DeviceSession::DeviceSession(std::unique_ptr<DeviceTarget> target, std::unique_ptr<DeviceConnection> connection)
    : target_(std::move(target)),
      connection_(std::move(connection)),
      connectTimeMs_(kDefaultConnectMs),
      reconnectMs_(kDefaultReconnectMs),
      rateTick_(GetTickCount64()) {
  // Auto-reset: a signal given before the wait is kept, and it ends one wait.
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Used when RealPlay gets no mode: channel 0, main stream, TCP, and content 7 = 1 + 2 + 4, which
  // is video, sound and alarms.
  mode_ = VX_PlayMode{0, 1, 0, 7};
}

DeviceSession::~DeviceSession() {
  Close();
  if (wake_) CloseHandle(wake_);
}

bool DeviceSession::Start() {
  // Set before the thread runs, as the silence check compares against it from the first pass.
  lastReceive_ = GetTickCount64();
  // The thread's function owns a reference, so the session cannot be destroyed while LinkLoop is
  // using it.
  std::shared_ptr<DeviceSession> self = shared_from_this();
  return link_.Start([self] { self->LinkLoop(); });
}

// stop_ comes first, so that whatever the next steps wake sees it and leaves: the event ends a
// reconnection wait, Shutdown ends a blocked receive, and FailAllPending releases callers waiting
// in Request. Only then can the join be short. The recorder is stopped after the join, when the
// link thread no longer adds pictures.
void DeviceSession::Close() {
  stop_ = true;
  if (wake_) SetEvent(wake_);
  if (std::shared_ptr<DeviceConnection> connection = Current()) connection->Shutdown();
  FailAllPending();
  link_.Join(kLinkJoinMs);
  recorder_.Stop();
  state_ = kOffline;
}

// The copy keeps the connection alive for its user even if Drop takes it out of the session
// meanwhile.
std::shared_ptr<DeviceConnection> DeviceSession::Current() const {
  std::lock_guard<std::mutex> hold(connectionMutex_);
  return connection_;
}

int DeviceSession::SetConnectTime(unsigned ms) {
  // Read at the next reconnection attempt, where it limits each step of the opening, not the
  // whole; 0 brings back 5000.
  connectTimeMs_ = ms ? ms : kDefaultConnectMs;
  return VX_OK;
}

int DeviceSession::SetReconnect(unsigned ms) {
  reconnectMs_ = ms ? ms : kDefaultReconnectMs;
  return VX_OK;
}

int DeviceSession::SetDisplayCallback(int on) {
  displayCallback_ = on ? 1 : 0;
  return VX_OK;
}

// --- The link thread --------------------------------------------------------------------------

void DeviceSession::LinkLoop() {
  ULONGLONG lastPing = GetTickCount64();
  while (!stop_) {
    DeliverQueuedEvents();
    // Asked on each pass and not just with a new picture, so a recording's end is reported even
    // while none arrive.
    ReportRecordingOutcome(recorder_.EndIfDue());
    std::shared_ptr<DeviceConnection> connection = Current();
    if (!connection) {
      TryReconnect();
      continue;
    }
    DeviceConnection::Message message;
    // The 50 ms slice also bounds how long a queued event waits while the line is quiet.
    const int got = connection->Receive(kReceiveSliceMs, &message);
    const ULONGLONG now = GetTickCount64();
    if (got > 0) {
      lastReceive_ = now;
      Dispatch(message);
    } else if (got < 0 || now - lastReceive_ > kSilenceMs) {
      Drop();
      continue;
    }
    if (now - lastPing >= kPingEveryMs) {
      lastPing = now;
      // Sequence 0 belongs to no waiting request, so the reply is matched to nothing; its arrival
      // alone renews lastReceive_. With one ping a second, a drop for silence means about five
      // went unanswered.
      connection->Send(vxwire::MakeMessage(vxwire::kPing, 0));
    }
  }
  // Events queued just before the stop are still delivered.
  DeliverQueuedEvents();
}

void DeviceSession::Drop() {
  std::shared_ptr<DeviceConnection> dropped;
  {
    std::lock_guard<std::mutex> hold(connectionMutex_);
    // Taken out under the lock and shut down outside it, so later requests find no connection and
    // fail at once, while those already waiting are released by FailAllPending.
    dropped.swap(connection_);
  }
  if (dropped) dropped->Shutdown();
  FailAllPending();
  state_ = kReconnecting;
  // The first attempt follows a drop at once, but never sooner than the reconnect interval after
  // the last attempt: a device that takes the login and breaks the link at once is not
  // hammered with connections.
  const ULONGLONG now = GetTickCount64();
  // With a 5000 ms interval and the last attempt at 100000, a drop at 102000 waits until 105000,
  // but a drop at 200000 is followed at once.
  const ULONGLONG paced = lastAttempt_ ? lastAttempt_ + reconnectMs_ : now;
  nextAttempt_ = paced > now ? paced : now;
}

void DeviceSession::TryReconnect() {
  const ULONGLONG now = GetTickCount64();
  if (now < nextAttempt_) {
    const ULONGLONG wait = nextAttempt_ - now;
    // Waits at most 200 ms at a time, so LinkLoop can serve queued events and the recorder between
    // attempts. QueueEvent and Close cut the wait short.
    WaitForSingleObject(wake_, static_cast<DWORD>(wait < 200 ? wait : 200));
    return;
  }
  lastAttempt_ = now;
  FireEvent(VX_EVENT_RECONNECTING);
  int status = 0;
  std::shared_ptr<DeviceConnection> fresh = DeviceConnection::Open(*target_, connectTimeMs_, &stop_, &status);
  // Open also returns null when cancelled by Close; leaving here keeps that from being reported as
  // an unreachable device.
  if (stop_) return;
  if (!fresh) {
    FireEvent(VX_EVENT_UNREACHABLE);
    nextAttempt_ = GetTickCount64() + reconnectMs_;
    return;
  }
  // Without this the silence would be counted from before the drop, and the new connection could
  // be dropped on the next pass.
  lastReceive_ = GetTickCount64();
  bool live;
  {
    std::lock_guard<std::mutex> hold(liveMutex_);
    live = live_;
    // Makes the first picture after the reconnection fire VX_EVENT_PICTURES again.
    if (live) awaitingFirstPicture_ = true;
  }
  {
    std::lock_guard<std::mutex> hold(connectionMutex_);
    connection_ = fresh;
  }
  state_ = live ? kLive : kConnected;
  // The device starts a new connection without pictures: ask again. Its reply is read by this
  // thread like any other.
  if (live) fresh->Send(vxwire::MakeMessage(vxwire::kLiveStart, 0, PlayModePayload()));
}

void DeviceSession::Dispatch(const DeviceConnection::Message& message) {
  const uint16_t type = message.header.type;
  if (type & vxwire::kReplyBit) {
    // A reply too short to hold a status counts as a failure, not as 0.
    const int status = message.payload.size() >= 4 ? static_cast<int>(vxwire::ReadU32(message.payload, 0))
                                                    : VX_ERR_NOT_CONNECTED;
    FinishPending(message.header.sequence, status, message.payload.size() > 4 ? message.payload.substr(4) : "");
  } else if (type == vxwire::kFrame) {
    OnFrame(message.payload);
  } else if (type == vxwire::kAlarm) {
    OnAlarm(message.payload);
  }
}

void DeviceSession::OnFrame(const std::string& payload) {
  // A prefix without picture bytes is ignored as well, hence <= and not <.
  if (payload.size() <= sizeof(vxwire::FramePrefix)) return;
  vxwire::FramePrefix prefix;
  std::memcpy(&prefix, payload.data(), sizeof prefix);
  const auto* jpeg = reinterpret_cast<const uint8_t*>(payload.data()) + sizeof prefix;
  const size_t length = payload.size() - sizeof prefix;
  bool firstPicture;
  {
    std::lock_guard<std::mutex> hold(liveMutex_);
    if (!live_) return;  // pictures still on their way after a stop
    firstPicture = awaitingFirstPicture_;
    awaitingFirstPicture_ = false;
  }
  ++pictures_;
  pictureBytes_ += length;
  ++picturesSinceStart_;
  {
    std::lock_guard<std::mutex> hold(lastPictureMutex_);
    // Stored before the data callback, so a capture made from inside it gets this very picture.
    // The lock is released first because CaptureJpeg takes the same mutex.
    lastPicture_.assign(reinterpret_cast<const char*>(jpeg), length);
  }
  const auto realData = realData_.Get();
  if (realData.function)
    realData.function(realData.channel, kJpegData, const_cast<uint8_t*>(jpeg), 0, static_cast<int>(length),
                      prefix.timeMs, realData.user);

  ReportRecordingOutcome(recorder_.Add(jpeg, length));

  // Every picture reached the caller's data callback and the recorder above; only the window
  // is kept to what it can show.
  if (!decodePaused_ && showCap_.Admit(GetTickCount64())) {
    output_.Show(jpeg, length, prefix.number, [this](HDC dc, HWND window, const VX_DecodedFrame& frame) {
      const auto dec = dec_.Get();
      if (dec.function) dec.function(dec.channel, &frame, dec.user);
      const auto draw = draw_.Get();
      // A picture without a DC still reaches the decoder callback, but not the draw callback.
      if (draw.function && dc && displayCallback_)
        draw.function(draw.channel, dc, window, frame.width, frame.height, frame.frameNumber, draw.user);
    });
  }
  if (firstPicture) FireEvent(VX_EVENT_PICTURES);
}

void DeviceSession::ReportRecordingOutcome(LiveRecorder::Outcome outcome) {
  if (outcome == LiveRecorder::Outcome::kDone) FireEvent(VX_EVENT_RECORD_DONE);
  if (outcome == LiveRecorder::Outcome::kFailed) FireEvent(VX_EVENT_RECORD_FAILED);
}

void DeviceSession::OnAlarm(const std::string& payload) {
  if (payload.size() < 4) return;
  const int type = static_cast<int>(vxwire::ReadU32(payload, 0));
  // A copy, so the callback gets memory it may write to. A 24-byte payload is the type and one
  // 20-byte area; a 4-byte payload gives a null pointer and length 0.
  std::string areas = payload.substr(4);
  const auto message = message_.Get();
  if (message.function)
    message.function(message.channel, type, areas.empty() ? nullptr : &areas[0], static_cast<int>(areas.size()),
                     message.user);
}

// For threads other than the link thread: the code is only stored here, and the callback runs
// later on the link thread.
void DeviceSession::QueueEvent(int code) {
  {
    std::lock_guard<std::mutex> hold(eventMutex_);
    queuedEvents_.push_back(code);
  }
  if (wake_) SetEvent(wake_);
}

void DeviceSession::DeliverQueuedEvents() {
  std::deque<int> events;
  {
    std::lock_guard<std::mutex> hold(eventMutex_);
    // Swapped out so that callbacks run without the lock and may cause new events; those wait for
    // the next delivery.
    events.swap(queuedEvents_);
  }
  for (int code : events) FireEvent(code);
}

// --- Requests ---------------------------------------------------------------------------------

int DeviceSession::Request(uint16_t type, const std::string& payload, std::string* reply) {
  std::shared_ptr<DeviceConnection> connection = Current();
  if (!connection || stop_) return VX_ERR_NOT_CONNECTED;
  auto pending = std::make_shared<Pending>();
  uint32_t sequence;
  {
    std::lock_guard<std::mutex> hold(requestMutex_);
    sequence = nextSequence_++;
    // After 0xFFFFFFFF the counter wraps to 0 and goes on at 16.
    if (nextSequence_ == 0) nextSequence_ = 16;  // 0 stays the pings' own
    // Entered before the send, since the reply can arrive before Send has returned.
    pending_[sequence] = pending;
  }
  int status = VX_ERR_NOT_CONNECTED;
  if (connection->Send(vxwire::MakeMessage(type, sequence, payload))) {
    std::unique_lock<std::mutex> hold(requestMutex_);
    // All waiting requests share one condition variable, so each wakes for the others' replies and
    // must check its own done flag.
    if (replied_.wait_for(hold, std::chrono::milliseconds(kRequestTimeoutMs), [&] { return pending->done; })) {
      status = pending->status;
      if (reply) *reply = pending->reply;
    }
  }
  std::lock_guard<std::mutex> hold(requestMutex_);
  // Removed on every outcome; a reply that comes after the timeout then finds no entry and is
  // discarded.
  pending_.erase(sequence);
  return status;
}

void DeviceSession::FinishPending(uint32_t sequence, int status, const std::string& reply) {
  std::lock_guard<std::mutex> hold(requestMutex_);
  auto found = pending_.find(sequence);
  if (found == pending_.end()) return;
  found->second->done = true;
  found->second->status = status;
  found->second->reply = reply;
  replied_.notify_all();
}

void DeviceSession::FailAllPending() {
  std::lock_guard<std::mutex> hold(requestMutex_);
  for (auto& entry : pending_) {
    // A reply that has arrived but is not yet collected keeps its own status.
    if (entry.second->done) continue;
    entry.second->done = true;
    entry.second->status = VX_ERR_NOT_CONNECTED;
  }
  replied_.notify_all();
}

int DeviceSession::GetConfig(unsigned identifier, void* record, unsigned size) {
  if (!record) return VX_ERR_EMPTY_ARGUMENT;
  if (size == 0 || size > kLargestRecord) return VX_ERR_ARGUMENT_FORMAT;
  std::string reply;
  const int status = Request(vxwire::kConfigGet, vxwire::U32s({identifier, size}), &reply);
  if (status != VX_OK) return status;
  // A short reply leaves zeros behind it: 40 bytes for a 64-byte record leave 24. A longer reply
  // is cut to size.
  std::memset(record, 0, size);
  std::memcpy(record, reply.data(), reply.size() < size ? reply.size() : size);
  return VX_OK;
}

// --- Live pictures ----------------------------------------------------------------------------

std::string DeviceSession::PlayModePayload() const {
  std::lock_guard<std::mutex> hold(liveMutex_);
  // Copied field by field because content is one byte in VX_PlayMode but a 32-bit value on the
  // wire.
  const vxwire::PlayModeRecord record{mode_.channel, mode_.stream, mode_.transport, mode_.content};
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

int DeviceSession::RealPlay(HWND window, const VX_PlayMode* mode) {
  if (window && !IsWindow(window)) return VX_ERR_DRAW_HANDLE;
  output_.SetWindow(window);
  {
    std::lock_guard<std::mutex> hold(liveMutex_);
    if (mode) mode_ = *mode;
    // The mode stored above is not sent now; it is used by the next live start, such as after a
    // reconnection.
    if (live_) return VX_OK;  // already live: only the window changed
    // Set before the request, because OnFrame throws pictures away while live_ is false and the
    // first may come before the reply has been handled.
    live_ = true;
    awaitingFirstPicture_ = true;
  }
  picturesSinceStart_ = 0;
  const int status = Request(vxwire::kLiveStart, PlayModePayload());
  if (status != VX_OK) {
    std::lock_guard<std::mutex> hold(liveMutex_);
    // Taken back on failure, so a later reconnection does not start pictures the caller was told
    // had failed.
    live_ = false;
    return status;
  }
  state_ = kLive;
  return VX_OK;
}

int DeviceSession::StopRealPlay() {
  {
    std::lock_guard<std::mutex> hold(liveMutex_);
    if (!live_) return VX_OK;
    // Cleared before the device is told, so pictures still arriving are ignored. The request's
    // result is not used: for the caller, live has stopped even if the device is out of reach.
    live_ = false;
  }
  Request(vxwire::kLiveStop, std::string());
  recorder_.Stop();
  // A session that is reconnecting keeps that state.
  if (state_ == kLive) state_ = kConnected;
  QueueEvent(VX_EVENT_LIVE_STOPPED);
  return VX_OK;
}

int DeviceSession::SetDrawWnd(HWND window) {
  if (window && !IsWindow(window)) return VX_ERR_DRAW_HANDLE;
  output_.SetWindow(window);
  return VX_OK;
}

int DeviceSession::PauseDecode() {
  decodePaused_ = true;
  return VX_OK;
}

int DeviceSession::ResumeDecode() {
  decodePaused_ = false;
  return VX_OK;
}

// --- Recording and snapshots ------------------------------------------------------------------

int DeviceSession::StartRecord(const std::string& path, int seconds) {
  if (path.empty()) return VX_ERR_EMPTY_ARGUMENT;
  {
    std::lock_guard<std::mutex> hold(liveMutex_);
    // live_ stays set through a drop, so a recording can also be started while the session is
    // reconnecting.
    if (!live_) return VX_ERR_START_RECORD;
  }
  return recorder_.Start(path, seconds);
}

int DeviceSession::StopRecord() { return recorder_.Stop(); }

int DeviceSession::CaptureJpeg(const std::string& path) const {
  // Held during the write, so the link thread cannot replace the picture halfway; it waits at its
  // next picture until the file is done.
  std::lock_guard<std::mutex> hold(lastPictureMutex_);
  if (lastPicture_.empty()) return VX_ERR_SNAPSHOT;
  return wvpicture::WriteWholeFile(path, lastPicture_.data(), lastPicture_.size()) ? VX_OK : VX_ERR_SNAPSHOT;
}

// --- State ------------------------------------------------------------------------------------

int DeviceSession::GetState(unsigned what, int* state) const {
  if (!state) return VX_ERR_EMPTY_ARGUMENT;
  switch (what) {
    case 0: *state = state_; return VX_OK;
    // The reverse of the talk state below: 0 means a recording is running.
    case 1: *state = recorder_.Recording() ? 0 : 1; return VX_OK;
    case 2: *state = talking_ ? 1 : 0; return VX_OK;
    case 3: *state = static_cast<int>(picturesSinceStart_); return VX_OK;
    case 4: *state = static_cast<int>(showCap_.Dropped()); return VX_OK;
    default: return VX_ERR_NOT_SUPPORTED;
  }
}

int DeviceSession::GetPlayRate(int* framesPerSecond, int* kilobitsPerSecond) {
  if (!framesPerSecond || !kilobitsPerSecond) return VX_ERR_EMPTY_ARGUMENT;
  std::lock_guard<std::mutex> hold(rateMutex_);
  const ULONGLONG now = GetTickCount64();
  const ULONGLONG elapsed = now - rateTick_;
  // Within a second of the last measurement the previous figures are returned again, which also
  // rules out a division by zero.
  if (elapsed >= 1000) {
    const uint64_t pictures = pictures_, bytes = pictureBytes_;
    framesPerSecond_ = static_cast<int>((pictures - ratePictures_) * 1000 / elapsed);
    // Bits per millisecond equal kilobits per second: 1000000 bytes in 2000 ms give 4000, and 50
    // pictures in that time give 25 per second.
    kilobitsPerSecond_ = static_cast<int>((bytes - rateBytes_) * 8 / elapsed);
    ratePictures_ = pictures;
    rateBytes_ = bytes;
    rateTick_ = now;
  }
  *framesPerSecond = framesPerSecond_;
  *kilobitsPerSecond = kilobitsPerSecond_;
  return VX_OK;
}

int DeviceSession::GetPicInfo(int* width, int* height) const {
  if (!width || !height) return VX_ERR_EMPTY_ARGUMENT;
  return output_.PictureSize(width, height) ? VX_OK : VX_ERR_NOT_SUPPORTED;
}

int DeviceSession::SetVolume(int volume) {
  if (volume < 0 || volume > 100) return VX_ERR_SET_VOLUME;
  volume_ = volume;
  return VX_OK;
}

int DeviceSession::GetVolume(int* volume) const {
  if (!volume) return VX_ERR_GET_VOLUME;
  *volume = volume_;
  return VX_OK;
}

int DeviceSession::SetMute(unsigned mute) {
  mute_ = mute ? 1 : 0;
  return VX_OK;
}

int DeviceSession::GetMute(unsigned* mute) const {
  if (!mute) return VX_ERR_GET_MUTE;
  *mute = mute_;
  return VX_OK;
}

// --- Talk -------------------------------------------------------------------------------------

int DeviceSession::StartTalk(unsigned value) {
  if (talking_) return VX_ERR_TALKING;
  const int status = Request(vxwire::kTalkStart, vxwire::U32s({value}));
  // The device's own code is replaced by the general talk error, whatever the cause.
  if (status != VX_OK) return VX_ERR_OPEN_TALK;
  talking_ = true;
  return VX_OK;
}

int DeviceSession::SendTalk(const unsigned char* data, int length, unsigned value) {
  if (!talking_) return VX_ERR_TALK_CLOSED;
  if (!data || length <= 0 || length > static_cast<int>(kLargestRecord)) return VX_ERR_ARGUMENT_FORMAT;
  std::shared_ptr<DeviceConnection> connection = Current();
  // The value takes the first four bytes and the sound follows. Sequence 0 is used since no reply
  // is awaited, so success means only that the bytes were handed to the socket.
  std::string payload = vxwire::U32s({value});
  payload.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return connection && connection->Send(vxwire::MakeMessage(vxwire::kTalkData, 0, payload)) ? VX_OK
                                                                                             : VX_ERR_TALK_TRANSFER;
}

int DeviceSession::StopTalk() {
  if (!talking_) return VX_ERR_TALK_CLOSED;
  // Cleared first, so SendTalk refuses further sound at once; talk counts as closed even when the
  // device does not confirm it.
  talking_ = false;
  return Request(vxwire::kTalkStop, std::string()) == VX_OK ? VX_OK : VX_ERR_CLOSE_TALK;
}

}  // namespace vxsdk
