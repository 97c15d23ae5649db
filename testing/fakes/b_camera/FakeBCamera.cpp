/*
 * Runs the fake camera's network side: an accept thread takes loopback connections and gives each
 * its own thread, which picks HTTP, command or video handling from the first four bytes. mutex_
 * guards the settings, pictures and the connection and worker lists, which these threads share
 * with the test's calls. Only a connection's own thread closes its socket; other threads shut it
 * down to wake the owner. Stop must run before the members go, since the threads use them.
 */
#include "b_camera/FakeBCamera.h"

#include <ws2tcpip.h>

#include <chrono>

#include "b_camera/CameraWire.h"
#include "b_camera/CommandReplies.h"
#include "b_camera/SettingsCgi.h"
#include "support/LoopbackListener.h"

namespace fakes {

namespace {
constexpr DWORD kSliceMs = 100;
constexpr size_t kLongestHttpRequest = 16384;
constexpr size_t kVideoRequestBytes = 27;
constexpr uint16_t kTalkOp = 3;
}  // namespace

FakeBCamera::FakeBCamera(unsigned short port) {
  frames_ = PaintFrames(FrameStyle{});
  // The change runs with mutex_ held, so it must not call Settings() or another method that locks
  // mutex_: the mutex is not recursive.
  RouteSettingsRequests(cgi_, [this](const std::function<void(CameraSettings&)>& change) {
    std::lock_guard<std::mutex> hold(mutex_);
    change(settings_);
  });
  listener_ = testing_support::ListenOnLoopbackAt(port, &port_);
  if (listener_ == INVALID_SOCKET) return;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

FakeBCamera::~FakeBCamera() { Stop(); }

void FakeBCamera::Stop() {
  if (stop_.exchange(true)) return;
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  // Joining the accept thread first means no connection or worker can be added once the lists
  // below are walked.
  if (acceptThread_.joinable()) acceptThread_.join();
  {
    // Each connection's own thread closes its socket; here they are only woken.
    std::lock_guard<std::mutex> hold(mutex_);
    for (auto& entry : connections_) Wake(entry.second);
  }
  std::list<Worker> workers;
  {
    // The list is moved out so that the joins run without mutex_: a worker takes that lock at the
    // end of Serve, and joining while holding it would wait for ever.
    std::lock_guard<std::mutex> hold(mutex_);
    workers.swap(workers_);
  }
  for (Worker& worker : workers) worker.thread.join();
}

CameraSettings FakeBCamera::Settings() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return settings_;
}

void FakeBCamera::SetSettings(const CameraSettings& settings) {
  std::lock_guard<std::mutex> hold(mutex_);
  settings_ = settings;
}

void FakeBCamera::SetAccount(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> hold(mutex_);
  settings_.user = user;
  settings_.password = password;
}

void FakeBCamera::SetFrameRate(int framesPerSecond) {
  std::lock_guard<std::mutex> hold(mutex_);
  // ServeVideo divides by the rate, so zero and negative values become 1.
  framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 1;
}

void FakeBCamera::SetFrameStyle(const FrameStyle& style) {
  // Painted before locking, so the work does not hold up connection threads. A video thread keeps
  // the old set alive while sending from it.
  auto frames = PaintFrames(style);
  std::lock_guard<std::mutex> hold(mutex_);
  frames_ = frames;
}

void FakeBCamera::SetFrames(std::vector<std::string> pictures) {
  auto frames = std::make_shared<const std::vector<std::string>>(std::move(pictures));
  std::lock_guard<std::mutex> hold(mutex_);
  frames_ = frames;
}

void FakeBCamera::SetAudioPackets(std::vector<std::string> packets, uint32_t firstTimeStamp, bool repeat) {
  audio_.Set(std::move(packets), firstTimeStamp, repeat);
}

bool FakeBCamera::TakeDueAudio(std::string* packet) {
  std::string payload;
  uint32_t stamp;
  if (!audio_.TakeDue(&payload, &stamp)) return false;
  *packet = wire::AudioPacket(stamp, payload);
  return true;
}

std::vector<std::string> FakeBCamera::TalkPackets() const {
  std::vector<std::string> packets;
  for (const LoggedRequest& entry : log_.Entries(Channel::kTalk)) packets.push_back(entry.bytes);
  return packets;
}

// Works through the buffer packet by packet and leaves an unfinished one at the front, for the
// next call to complete with newly read bytes.
void FakeBCamera::TakeTalkPackets(int id, std::string& written) {
  for (;;) {
    const size_t tag = written.find("MO_V");
    if (tag == std::string::npos) {
      // A tag may be split between two reads, so the last three bytes stay: "xxMO_" becomes "MO_",
      // and a following "V" completes the tag.
      written.erase(0, written.size() > 3 ? written.size() - 3 : 0);
      return;
    }
    written.erase(0, tag);
    if (written.size() < wire::kHeaderBytes) return;
    const size_t length = wire::kHeaderBytes + wire::ReadU32(written, 15);
    if (written.size() < length) return;
    if (wire::ReadU16(written, 4) == kTalkOp) log_.Add(id, Channel::kTalk, written.substr(0, length));
    written.erase(0, length);
  }
}

void FakeBCamera::SetPacketCutter(PacketCutter cutter, DWORD pauseMs) {
  std::lock_guard<std::mutex> hold(mutex_);
  cutter_ = std::move(cutter);
  cutPauseMs_ = pauseMs;
}

void FakeBCamera::SendAlarm(uint8_t kind) { SendAlarms({kind}); }

void FakeBCamera::SendAlarms(std::initializer_list<uint8_t> kinds) {
  std::string packets;
  for (uint8_t kind : kinds) packets += AlarmPacket(kind);
  std::vector<ConnectionPtr> commands;
  {
    // Targets are collected under the lock but sent to after it, as a send can block. The shared
    // pointers keep the connections alive meanwhile.
    std::lock_guard<std::mutex> hold(mutex_);
    for (auto& entry : connections_)
      if (entry.second->identified && entry.second->channel == Channel::kCommand) commands.push_back(entry.second);
  }
  for (const ConnectionPtr& connection : commands) Send(connection, packets);
}

// Wake only shuts the sockets down; ServeVideo then returns and Serve closes them, so
// OpenConnections may still count them for a moment.
void FakeBCamera::DropVideo() {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto& entry : connections_)
    if (entry.second->identified && entry.second->channel == Channel::kVideo) Wake(entry.second);
}

void FakeBCamera::SetSilent(bool silent) { silent_ = silent; }

std::vector<std::string> FakeBCamera::HttpRequests() const { return log_.Bytes(Channel::kHttp); }

std::vector<std::string> FakeBCamera::CommandPackets() const { return log_.Bytes(Channel::kCommand); }

std::vector<uint16_t> FakeBCamera::CommandOps() const {
  std::vector<uint16_t> ops;
  for (const std::string& packet : CommandPackets()) ops.push_back(wire::ReadU16(packet, 4));
  return ops;
}

int FakeBCamera::OpenConnections(Channel channel) const {
  std::lock_guard<std::mutex> hold(mutex_);
  int count = 0;
  for (const auto& entry : connections_)
    if (entry.second->identified && entry.second->channel == channel) ++count;
  return count;
}

// Joins finished workers only. done is set after Serve has returned and released mutex_, so
// joining here under that lock cannot deadlock.
void FakeBCamera::ReapThreads() {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto at = workers_.begin(); at != workers_.end();) {
    if (*at->done) {
      at->thread.join();
      at = workers_.erase(at);
    } else {
      ++at;
    }
  }
}

void FakeBCamera::AcceptLoop() {
  while (!stop_) {
    SOCKET accepted = testing_support::AcceptWithin(listener_, 50);
    if (accepted == INVALID_SOCKET) continue;
    ReapThreads();
    auto connection = std::make_shared<Connection>();
    connection->socket = accepted;
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> hold(mutex_);
    const int id = nextId_++;
    connections_[id] = connection;
    workers_.push_back(Worker{std::thread([this, connection, id, done] {
                                Serve(connection, id);
                                *done = true;
                              }),
                              done});
  }
}

// Waiting in slices lets stop_ end a long wait: 250 ms becomes about 100, 100 and 50. A timeout
// returns true with the buffer unchanged, so callers check the buffer to learn whether bytes came.
bool FakeBCamera::ReadSome(const ConnectionPtr& connection, std::string& buffer, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection->socket, &readable);
    // A slice never runs past the deadline: callers pace their sending with short waits.
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG left = now >= deadline ? 0 : deadline - now;
    timeval wait{0, static_cast<long>(left < kSliceMs ? left : kSliceMs) * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready < 0) return false;
    if (ready > 0) {
      char chunk[8192];
      const int count = recv(connection->socket, chunk, sizeof chunk, 0);
      if (count <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(count));
      return true;
    }
    if (GetTickCount64() >= deadline) return true;
  }
  return false;
}

// Takes stateMutex but not sendMutex, since a blocked send holds the latter and this shutdown is
// what frees it. The closed check keeps shutdown off a handle that the system may have given to a
// new socket.
void FakeBCamera::Wake(const ConnectionPtr& connection) {
  std::lock_guard<std::mutex> hold(connection->stateMutex);
  if (!connection->closed) shutdown(connection->socket, SD_BOTH);
}

// sendMutex keeps packets from two threads, such as an alarm and a command reply, from mixing.
// stateMutex is released before the bytes go out, so that Wake can reach a send that blocks.
bool FakeBCamera::Send(const ConnectionPtr& connection, const std::string& bytes) {
  std::lock_guard<std::mutex> hold(connection->sendMutex);
  {
    std::lock_guard<std::mutex> state(connection->stateMutex);
    if (connection->closed) return false;
  }
  return testing_support::SendAllBytes(connection->socket, bytes);
}

// The tag bytes stay in the buffer because the handlers parse from the first byte. A peer that
// sends nothing for five seconds is dropped, while one that sent one to three bytes is waited for
// longer.
void FakeBCamera::Serve(ConnectionPtr connection, int id) {
  std::string buffer;
  // A reachability test connects and resets without a byte: nothing to log.
  while (buffer.size() < 4 && ReadSome(connection, buffer, 5000)) {
    if (buffer.empty()) break;
  }
  if (buffer.size() >= 4) {
    const std::string tag = buffer.substr(0, 4);
    if (tag == "GET " || tag == "POST") ServeHttp(connection, id, buffer);
    else if (tag == "MO_O") ServeCommand(connection, id, buffer);
    else if (tag == "MO_V") ServeVideo(connection, id, buffer);
  }
  {
    // Same lock order as in Send. Waiting for sendMutex lets a running send finish before the
    // handle is closed.
    std::lock_guard<std::mutex> sending(connection->sendMutex);
    std::lock_guard<std::mutex> state(connection->stateMutex);
    connection->closed = true;
    closesocket(connection->socket);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  connections_.erase(id);
}

// Serves one request per connection: the head is logged, then a stream route gets the first chance
// and cgi_ answers otherwise. Bytes behind the head reach only a stream handler.
void FakeBCamera::ServeHttp(const ConnectionPtr& connection, int id, std::string buffer) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    connection->channel = Channel::kHttp;
    connection->identified = true;
  }
  size_t end;
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (buffer.size() > kLongestHttpRequest || !ReadSome(connection, buffer, 5000)) return;
  }
  const std::string request = buffer.substr(0, end + 4);
  log_.Add(id, Channel::kHttp, request);
  if (silent_) {
    // Holds the connection without answering until the camera speaks again or the peer gives up.
    std::string ignored;
    while (silent_ && ReadSome(connection, ignored, kSliceMs)) {
    }
    return;
  }
  if (ServeStream(connection, id, request, buffer.substr(end + 4))) return;
  Send(connection, cgi_.Answer(request, Settings()));
  shutdown(connection->socket, SD_SEND);
}

void FakeBCamera::StreamRoute(const std::string& path, StreamHandler handler) { streams_[path] = std::move(handler); }

// False means no route took the request and nothing was sent, so ServeHttp goes on to cgi_.
bool FakeBCamera::ServeStream(const ConnectionPtr& connection, int id, const std::string& request, std::string rest) {
  CgiRequest parsed;
  if (streams_.empty() || !ParseCgiRequest(request, &parsed)) return false;
  auto route = streams_.find(parsed.path);
  if (route == streams_.end()) return false;
  StreamConnection stream(*this, connection, id, std::move(rest));
  route->second(parsed, stream);
  return true;
}

FakeBCamera::StreamConnection::StreamConnection(FakeBCamera& camera, std::shared_ptr<Connection> connection, int id,
                                                std::string pending)
    : camera_(camera), connection_(std::move(connection)), id_(id), pending_(std::move(pending)) {}

bool FakeBCamera::StreamConnection::Send(const std::string& bytes) { return camera_.Send(connection_, bytes); }

bool FakeBCamera::StreamConnection::Read(std::string& buffer, DWORD waitMs) {
  // Bytes that arrived together with the request come first, without waiting; otherwise the
  // handler would miss them.
  if (!pending_.empty()) {
    buffer += pending_;
    pending_.clear();
    return true;
  }
  return camera_.ReadSome(connection_, buffer, waitMs);
}

void FakeBCamera::StreamConnection::Identify(Channel channel) {
  std::lock_guard<std::mutex> hold(camera_.mutex_);
  connection_->channel = channel;
  connection_->identified = true;
}

void FakeBCamera::StreamConnection::Log(Channel channel, const std::string& bytes) {
  camera_.log_.Add(id_, channel, bytes);
}

bool FakeBCamera::StreamConnection::Silent() const { return camera_.silent_; }

CameraSettings FakeBCamera::StreamConnection::Settings() const { return camera_.Settings(); }

// Cuts the byte stream into packets: an incomplete one stays in the buffer until more arrives. An
// idle connection stays open, as a ReadSome timeout counts as success.
void FakeBCamera::ServeCommand(const ConnectionPtr& connection, int id, std::string buffer) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    connection->channel = Channel::kCommand;
    connection->identified = true;
  }
  for (;;) {
    for (;;) {
      const size_t tag = buffer.find("MO_O");
      if (tag == std::string::npos) {
        buffer.clear();
        break;
      }
      buffer.erase(0, tag);
      if (buffer.size() < wire::kHeaderBytes) break;
      const size_t length = wire::kHeaderBytes + wire::ReadU32(buffer, 15);
      if (buffer.size() < length) break;
      const std::string packet = buffer.substr(0, length);
      buffer.erase(0, length);
      log_.Add(id, Channel::kCommand, packet);
      if (silent_) continue;
      const std::string reply =
          ReplyToCommand(wire::ReadU16(packet, 4), packet.substr(wire::kHeaderBytes), Settings());
      if (reply.empty()) continue;
      // exchange clears the delay as it reads it, so one reply is late and the next ones are not.
      if (const DWORD delay = nextReplyDelayMs_.exchange(0)) Sleep(delay);
      Send(connection, reply);
    }
    if (!ReadSome(connection, buffer, 1000)) return;
  }
}

// Checks the request, then loops over three jobs on one thread: sending due sound, reading talk
// packets and sending pictures at their times.
void FakeBCamera::ServeVideo(const ConnectionPtr& connection, int id, std::string buffer) {
  while (buffer.size() < kVideoRequestBytes)
    if (!ReadSome(connection, buffer, 5000)) return;
  const std::string request = buffer.substr(0, kVideoRequestBytes);
  log_.Add(id, Channel::kVideo, request);
  // Needs op 0, a four-byte payload and the ticket that ReplyToCommand hands out for op 4. Refused
  // requests are already logged here.
  if (wire::ReadU16(request, 4) != 0 || wire::ReadU32(request, 15) != 4 ||
      wire::ReadU32(request, 23) != Settings().ticket)
    return;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    connection->channel = Channel::kVideo;
    connection->identified = true;
  }
  ++videoOpens_;

  using Clock = std::chrono::steady_clock;
  uint32_t frameNumber = 0;
  Clock::time_point next = Clock::now();
  // What the module sends on this channel after its request: talk packets. A module that talks
  // at once sends them right behind the request, so the read that took the request may hold them.
  std::string written = buffer.substr(kVideoRequestBytes);
  TakeTalkPackets(id, written);
  // Reads what the module wrote, waiting up to waitMs for it; false once the connection ended.
  auto readWritten = [&](long waitMs) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection->socket, &readable);
    timeval slice{0, waitMs * 1000};
    // Sleeping in place of select keeps the loop's pace, since unread bytes would make select
    // return at once.
    const int ready = ignoreWrites_ ? (Sleep(static_cast<DWORD>(waitMs)), 0)
                                    : select(0, &readable, nullptr, nullptr, &slice);
    if (ready < 0) return false;
    if (ready > 0) {
      char chunk[4096];
      const int count = recv(connection->socket, chunk, sizeof chunk, 0);
      if (count <= 0) return false;
      written.append(chunk, static_cast<size_t>(count));
      TakeTalkPackets(id, written);
    }
    return true;
  };
  while (!stop_) {
    std::string sound;
    if (!silent_ && TakeDueAudio(&sound)) {
      if (!Send(connection, sound)) return;
      ++audioSent_;
    }
    const Clock::time_point now = Clock::now();
    if (now < next) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
      if (!readWritten(static_cast<long>(wait < kSliceMs ? wait : kSliceMs))) return;
      continue;
    }
    // Also when the pictures run late (a busy module reads them slowly): a camera that only
    // read while ahead of its picture times would leave the talk unread for as long.
    if (!readWritten(0)) return;
    int rate;
    std::shared_ptr<const std::vector<std::string>> frames;
    PacketCutter cutter;
    DWORD cutPauseMs;
    {
      // One consistent copy per picture: setters take effect with the next one, and mutex_ is not
      // held while sending or in the cutter.
      std::lock_guard<std::mutex> hold(mutex_);
      rate = framesPerSecond_;
      frames = frames_;
      cutter = cutter_;
      cutPauseMs = cutPauseMs_;
    }
    // Counts from the last due time, not from now, so small delays do not lower the rate: at 25
    // pictures a second the step is 40000 microseconds.
    next += std::chrono::microseconds(1000000 / rate);
    // After a longer stall the missed pictures are dropped: three seconds at 25 a second would
    // otherwise go out as a burst of 75.
    if (next < now - std::chrono::seconds(1)) next = now;
    // The schedule has moved on but frameNumber has not, so the pictures resume where they
    // stopped.
    if (silent_ || frames->empty()) continue;
    const std::string& jpeg = (*frames)[frameNumber % frames->size()];
    const std::string packet = wire::PicturePacket(frameNumber, static_cast<uint32_t>(GetTickCount64()), jpeg);
    if (resetMidPicture_) {
      Send(connection, packet.substr(0, packet.size() / 2));
      // Linger on with a zero timeout makes the closesocket in Serve reset the connection instead
      // of closing it in order.
      linger abort{1, 0};
      setsockopt(connection->socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
      return;  // the close that follows is a reset
    }
    if (cutter) {
      const std::vector<std::string> pieces = cutter(frameNumber, packet);
      for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) Sleep(cutPauseMs);
        if (!Send(connection, pieces[i])) return;
      }
    } else if (!Send(connection, packet)) {
      return;
    }
    ++frameNumber;
    ++framesSent_;
  }
}

}  // namespace fakes
