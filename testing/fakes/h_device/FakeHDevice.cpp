/*
 * Plays an H device on a loopback port that serves both its binary protocol and one HTTP page. An
 * accept thread gives each connection a worker, and the connection's first four bytes choose
 * ServeDevice or ServeHttp. ServeDevice alternates between answering messages, sending the frames
 * that are due and waiting for more bytes. The settings, logs, records and connection list are
 * shared under mutex_, while each connection's sendMutex keeps whole messages together on its
 * socket. Tests change the behaviour while it runs and read back what arrived.
 */
#include "h_device/FakeHDevice.h"

#include <chrono>
#include <cstring>

#include "DeviceBrand.h"
#include "DeviceConfig.h"
#include "crypto/HmacSha256.h"
#include "net/Base64.h"
#include "support/LoopbackListener.h"

namespace fakes {

namespace {
// The longest wait of one ServeDevice pass; arriving bytes end it sooner.
constexpr DWORD kSliceMs = 20;
constexpr int kMostFramesPerPass = 64;
constexpr size_t kLongestHttpRequest = 16384;
// This record is built from the current model when asked for, not looked up in records_.
constexpr uint32_t kIdentity = 0x1000;
constexpr char kCgiPath[] = "//cgi-bin//hi3510//param.cgi?cmd=getioattr";
constexpr uint32_t kUnknownRecord = 0x31003;

std::string HttpAnswer(const char* status, const std::string& body) {
  return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The value of a header line, or empty.
std::string HeaderValue(const std::string& request, const std::string& name) {
  // The leading line break keeps the name from matching inside another header's name or value.
  // Upper and lower case must agree.
  const std::string key = "\r\n" + name + ": ";
  const size_t at = request.find(key);
  if (at == std::string::npos) return std::string();
  const size_t from = at + key.size();
  return request.substr(from, request.find("\r\n", from) - from);
}
}  // namespace

FakeHDevice::FakeHDevice() {
  frames_ = PaintFrames(FrameStyle{});
  listener_ = testing_support::ListenOnLoopback(&port_);
  if (listener_ != INVALID_SOCKET) acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// The accept thread is joined first, so no new worker can appear afterwards. DropConnections then
// wakes the workers that wait on a socket.
FakeHDevice::~FakeHDevice() {
  stop_ = true;
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  DropConnections();
  std::list<std::thread> workers;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // The threads are joined outside the lock because each worker takes mutex_ at its end to
    // remove its connection; joining under the lock would hang.
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
}

void FakeHDevice::SetAccount(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> hold(mutex_);
  user_ = user;
  password_ = password;
}

void FakeHDevice::SetFrameRate(int framesPerSecond) {
  std::lock_guard<std::mutex> hold(mutex_);
  // At least 1, because ServeDevice divides by the rate.
  framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 1;
}

void FakeHDevice::SetFrameStyle(const FrameStyle& style) {
  // Painting and encoding happen before the lock, so running streams are not held up.
  auto frames = PaintFrames(style);
  std::lock_guard<std::mutex> hold(mutex_);
  frames_ = frames;
}

void FakeHDevice::SetCgiAnswer(const std::string& body) {
  std::lock_guard<std::mutex> hold(mutex_);
  cgiAnswer_ = body;
}

void FakeHDevice::SetModel(const std::string& model) {
  std::lock_guard<std::mutex> hold(mutex_);
  model_ = model;
}

void FakeHDevice::SendAlarm(uint32_t type, const std::string& areas) {
  const std::string message = vxwire::MakeMessage(vxwire::kAlarm, 0, vxwire::U32s({type}) + areas);
  std::vector<ConnectionPtr> targets;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // The connections are only collected under the lock. Sending can block on a slow client, and
    // that must not stop the others from using mutex_.
    for (auto& entry : connections_)
      if (entry.second->loggedIn) targets.push_back(entry.second);
  }
  for (const ConnectionPtr& connection : targets) Send(connection, message);
}

void FakeHDevice::DropConnections() {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto& entry : connections_) {
    entry.second->closing = true;
    // Only shut down here, which ends a pending wait or read; the worker closes its own socket in
    // Serve.
    shutdown(entry.second->socket, SD_BOTH);
  }
}

void FakeHDevice::SetRefusing(bool refusing) { refusing_ = refusing; }
void FakeHDevice::SetSilent(bool silent) { silent_ = silent; }
void FakeHDevice::SetBreakingAfterLogin(bool breaking) { breakingAfterLogin_ = breaking; }

std::vector<FakeHDevice::Command> FakeHDevice::Commands() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return commands_;
}

std::vector<FakeHDevice::Command> FakeHDevice::Commands(uint16_t type) const {
  std::vector<Command> picked;
  for (const Command& command : Commands())
    if (command.type == type) picked.push_back(command);
  return picked;
}

std::vector<std::string> FakeHDevice::HttpRequests() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return httpRequests_;
}

int FakeHDevice::LiveConnections() const {
  std::lock_guard<std::mutex> hold(mutex_);
  int live = 0;
  for (const auto& entry : connections_) live += entry.second->live ? 1 : 0;
  return live;
}

std::string FakeHDevice::Record(uint32_t identifier) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = records_.find(identifier);
  // An unknown record and one stored with an empty body look the same to the caller.
  return found == records_.end() ? std::string() : found->second;
}

void FakeHDevice::AcceptLoop() {
  while (!stop_) {
    SOCKET accepted = testing_support::AcceptWithin(listener_, 50);
    if (accepted == INVALID_SOCKET) continue;
    if (refusing_) {
      // Lingering for zero seconds makes closesocket reset the connection instead of closing it in
      // order.
      linger off{1, 0};
      setsockopt(accepted, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
      closesocket(accepted);
      continue;
    }
    auto connection = std::make_shared<Connection>();
    connection->socket = accepted;
    // Held until the worker is started, so the connection is in the map before its worker can try
    // to erase it. Finished threads stay in workers_ until the destructor joins them.
    std::lock_guard<std::mutex> hold(mutex_);
    const int id = nextId_++;
    connections_[id] = connection;
    workers_.emplace_back([this, connection, id] { Serve(connection, id); });
  }
}

// False means the talk is over: an error, a close by the client, or a stop. A wait that runs out
// returns true with the buffer unchanged, so callers must look at the buffer to see whether
// anything came.
bool FakeHDevice::ReadSome(const ConnectionPtr& connection, std::string& buffer, DWORD waitMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(connection->socket, &readable);
  timeval wait{static_cast<long>(waitMs / 1000), static_cast<long>((waitMs % 1000) * 1000)};
  const int ready = select(0, &readable, nullptr, nullptr, &wait);
  if (ready < 0 || stop_ || connection->closing) return false;
  if (ready == 0) return true;
  char chunk[8192];
  const int count = recv(connection->socket, chunk, sizeof chunk, 0);
  if (count <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(count));
  return true;
}

bool FakeHDevice::Send(const ConnectionPtr& connection, const std::string& bytes) {
  // Alarms come from the test's thread while the worker sends replies and frames; without this
  // lock their bytes could mix.
  std::lock_guard<std::mutex> hold(connection->sendMutex);
  return testing_support::SendAllBytes(connection->socket, bytes);
}

void FakeHDevice::Serve(const ConnectionPtr& connection, int id) {
  std::string buffer;
  const ULONGLONG deadline = GetTickCount64() + 5000;
  // The client has five seconds to send the four bytes. With fewer, or with an unknown start,
  // neither branch matches and the connection is closed without an answer.
  while (buffer.size() < 4 && GetTickCount64() < deadline && ReadSome(connection, buffer, 100)) {
  }
  if (buffer.compare(0, 4, vxwire::kMagic, 4) == 0) {
    ServeDevice(connection, id, buffer);
  } else if (buffer.compare(0, 4, "GET ") == 0) {
    ServeHttp(connection, buffer);
  }
  {
    // Waits for an alarm that is just being sent, so the socket is not closed in the middle of it.
    std::lock_guard<std::mutex> hold(connection->sendMutex);
    closesocket(connection->socket);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  connections_.erase(id);
}

std::string FakeHDevice::NextFrame(uint32_t* number) {
  std::lock_guard<std::mutex> hold(mutex_);
  *number = frameCounter_++;
  // The counter is shared by all connections, so two viewers at once each see gaps in the numbers.
  // With 8 pictures, number 10 sends picture 2.
  return (*frames_)[*number % frames_->size()];
}

void FakeHDevice::ServeDevice(const ConnectionPtr& connection, int id, std::string buffer) {
  uint8_t challenge[16];
  // A new challenge for each connection, so a login proof made for one does not fit another.
  wvcrypto::RandomBytes(challenge, sizeof challenge);
  using Clock = std::chrono::steady_clock;
  Clock::time_point nextFrame = Clock::now();
  const Clock::time_point start = Clock::now();
  for (;;) {
    vxwire::MessageHeader header;
    std::string payload;
    int taken;
    // A positive result is a message taken, and several may be waiting in the buffer. A negative
    // one ends the connection, and zero goes on to the frames and the next read.
    while ((taken = vxwire::TakeMessage(buffer, &header, &payload)) > 0) {
      {
        std::lock_guard<std::mutex> hold(mutex_);
        // Logged before the silent check, so Commands also shows requests that got no answer.
        commands_.push_back(Command{id, header.type, payload});
      }
      if (silent_) continue;
      const std::string reply = Answer(connection, id, header, payload, challenge);
      if (!reply.empty() && !Send(connection, reply)) return;
      if (header.type == vxwire::kLogin && !connection->loggedIn) return;  // a refused login ends the talk
      // The reply has already gone out, so the client sees a good login and then a closed
      // connection.
      if (header.type == vxwire::kLogin && breakingAfterLogin_) return;
    }
    if (taken < 0) return;

    // Every picture that is due goes out (a flooding rate sends many per pass), a few dozen at
    // most before the requests are read again.
    for (int burst = 0; burst < kMostFramesPerPass && connection->live && !silent_ && Clock::now() >= nextFrame;
         ++burst) {
      uint32_t number;
      const std::string picture = NextFrame(&number);
      const auto time = static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
      const vxwire::FramePrefix prefix{number, time};
      std::string frame(reinterpret_cast<const char*>(&prefix), sizeof prefix);
      frame += picture;
      if (!Send(connection, vxwire::MakeMessage(vxwire::kFrame, 0, frame))) return;
      ++framesSent_;
      int rate;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        // Read again for every frame, so a new rate reaches a stream that is already running.
        rate = framesPerSecond_;
      }
      // Added to the planned time, not to the present, so small delays do not lower the average
      // rate. At 25 frames a second the step is 40000 microseconds.
      nextFrame += std::chrono::microseconds(1000000 / rate);
      // More than 100 ms behind, the missed frames are dropped. This also covers a stream started
      // long after connecting: nextFrame is still the connect time, the first picture goes at once
      // and the pace starts from now.
      if (nextFrame < Clock::now() - std::chrono::milliseconds(100)) nextFrame = Clock::now();
    }
    DWORD wait = kSliceMs;
    if (connection->live && !silent_) {
      const auto untilNext = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - Clock::now()).count();
      // A frame due in 7 ms waits 7, one due in 33 waits 20, and an overdue one only polls the
      // socket.
      wait = untilNext <= 0 ? 0 : untilNext < kSliceMs ? static_cast<DWORD>(untilNext) : kSliceMs;
    }
    if (!ReadSome(connection, buffer, wait)) return;
  }
}

std::string FakeHDevice::Answer(const ConnectionPtr& connection, int id, const vxwire::MessageHeader& header,
                                const std::string& payload, const uint8_t challenge[16]) {
  (void)id;
  const uint16_t type = header.type;
  const uint32_t sequence = header.sequence;
  // Hello and login are the only requests answered before a login; the check further down refuses
  // the rest.
  if (type == vxwire::kHello) {
    vxwire::HelloReply hello{};
    std::memcpy(hello.challenge, challenge, sizeof hello.challenge);
    std::lock_guard<std::mutex> hold(mutex_);
    // A long model name is cut one byte short of the field, so the zeroed struct always leaves a
    // closing zero.
    std::memcpy(hello.model, model_.data(), model_.size() < sizeof hello.model ? model_.size() : sizeof hello.model - 1);
    return vxwire::MakeReply(type, sequence, 0,
                             std::string(reinterpret_cast<const char*>(&hello) + 4, sizeof hello - 4));
  }
  if (type == vxwire::kLogin) {
    vxwire::LoginRequest login{};
    // A payload of the wrong size leaves the struct zeroed and is refused by the size test in
    // good.
    if (payload.size() == sizeof login) std::memcpy(&login, payload.data(), sizeof login);
    std::string user, password;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      user = user_;
      password = password_;
    }
    // The proof is an HMAC-SHA256 keyed with the password, over the 16 challenge bytes followed by
    // the whole user field. The padding after the name is signed too, so a client must sign the
    // full field.
    uint8_t signed_[16 + sizeof login.user];
    std::memcpy(signed_, challenge, 16);
    std::memcpy(signed_ + 16, login.user, sizeof login.user);
    uint8_t expected[32];
    wvcrypto::HmacSha256(password.data(), password.size(), signed_, sizeof signed_, expected);
    const bool good = payload.size() == sizeof login && std::string(login.user, strnlen(login.user, 32)) == user &&
                      wvcrypto::EqualInConstantTime(expected, login.proof, sizeof expected);
    if (good) {
      connection->loggedIn = true;
      ++logins_;
    } else {
      ++refusedLogins_;
    }
    return vxwire::MakeReply(type, sequence, good ? 0 : vxwire::kStatusRefused);
  }
  if (!connection->loggedIn) return vxwire::MakeReply(type, sequence, vxwire::kStatusRefused);
  switch (type) {
    case vxwire::kLiveStart:
      connection->live = true;
      break;
    case vxwire::kLiveStop:
      connection->live = false;
      break;
    case vxwire::kConfigSet: {
      if (payload.size() < 4) return vxwire::MakeReply(type, sequence, 0x30005);
      std::lock_guard<std::mutex> hold(mutex_);
      // The first four bytes are the identifier and the rest replaces any earlier record under it.
      records_[vxwire::ReadU32(payload, 0)] = payload.substr(4);
      break;
    }
    case vxwire::kConfigGet: {
      const uint32_t identifier = vxwire::ReadU32(payload, 0);
      std::lock_guard<std::mutex> hold(mutex_);
      if (identifier == kIdentity) {
        DeviceIdentity identity{};
        std::memcpy(identity.modelCode, model_.data(),
                    model_.size() < sizeof identity.modelCode ? model_.size() : sizeof identity.modelCode - 1);
        std::memcpy(identity.brand, kDeviceBrandWord, sizeof kDeviceBrandWord);
        return vxwire::MakeReply(type, sequence, 0, std::string(reinterpret_cast<const char*>(&identity), sizeof identity));
      }
      auto found = records_.find(identifier);
      if (found == records_.end()) return vxwire::MakeReply(type, sequence, kUnknownRecord);
      return vxwire::MakeReply(type, sequence, 0, found->second);
    }
    case vxwire::kTalkData:
      return std::string();  // sound goes one way
    default:
      break;
  }
  // Types without a case of their own are accepted with status 0; a test finds them in Commands.
  return vxwire::MakeReply(type, sequence, 0);
}

void FakeHDevice::ServeHttp(const ConnectionPtr& connection, std::string buffer) {
  size_t end;
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
    // A quiet client is not dropped, since a wait that runs out returns true. The loop ends when
    // the request is complete or too long, or when the connection ends.
    if (buffer.size() > kLongestHttpRequest || !ReadSome(connection, buffer, 5000)) return;
  }
  const std::string request = buffer.substr(0, end + 4);
  std::string expected, body;
  {
    // Account and body are copied together, so one answer never mixes old and new settings.
    std::lock_guard<std::mutex> hold(mutex_);
    httpRequests_.push_back(request);
    expected = "Basic " + wvnet::Base64Encode(user_ + ":" + password_);
    body = cgiAnswer_;
  }
  if (silent_) {
    std::string ignored;
    // The connection stays open without an answer, so the client runs into its own time limit.
    // Switching silence off ends the wait, but this request still gets no answer.
    while (silent_ && ReadSome(connection, ignored, 100)) {
    }
    return;
  }
  const std::string firstLine = request.substr(0, request.find("\r\n"));
  std::string answer;
  // The request line is checked before the account, so a wrong path gets 404 even with wrong
  // credentials.
  if (firstLine != std::string("GET ") + kCgiPath + " HTTP/1.1")
    answer = HttpAnswer("404 Not Found", "");
  else if (HeaderValue(request, "Authorization") != expected)
    answer = HttpAnswer("401 Unauthorized", "");
  else
    answer = HttpAnswer("200 OK", body);
  Send(connection, answer);
  // Ends the sending side only, then reads what the client still sends. Closing with unread bytes
  // could reset the connection and lose the answer; half a second without data also ends the wait.
  shutdown(connection->socket, SD_SEND);
  std::string rest;
  while (ReadSome(connection, rest, 500) && !rest.empty()) rest.clear();  // until the client closes
}

}  // namespace fakes
