/*
 * Runs a small recorder server: one thread accepts connections and gives each its own serving
 * thread. The first request decides whether a connection becomes a control session or a stream.
 * Control sessions reach running streams through the shared stream table, by id, to seek or ask
 * for the position. Settings, requests and received bytes are guarded by one lock, and a condition
 * variable signals new requests, released replies and shutdown. The expected stream is generated
 * by the same functions that feed the sender, so tests can compare the two byte for byte.
 */
#include "FakeNvr.h"

#include <chrono>
#include <cstring>

#include "support/LoopbackListener.h"

namespace fakes {

namespace {

constexpr uint32_t kWidth = 704;
constexpr uint32_t kHeight = 576;
constexpr uint32_t kFrameSpacingMs = 40;

void Append(std::string& bytes, const void* data, size_t length) {
  bytes.append(static_cast<const char*>(data), length);
}

// The length field counts the payload alone, without the header in front of it.
std::string FrameRecord(const char* magic, uint32_t timeMs, uint32_t flag, const std::string& payload) {
  StreamFrameHeader header{};
  std::memcpy(header.magic, magic, 4);
  header.length = static_cast<uint32_t>(payload.size());
  header.timeMs = timeMs;
  header.flag = flag;
  std::string bytes;
  Append(bytes, &header, sizeof header);
  return bytes + payload;
}

// Gives bytes that depend on frame and position, so misplaced data shows up: frame 2 starts 14,
// 15, 16 and wraps after 255.
std::string Payload(int frame, size_t length) {
  std::string payload(length, '\0');
  for (size_t i = 0; i < length; ++i) payload[i] = static_cast<char>((frame * 7 + i) & 0xFF);
  return payload;
}

// The stream after its file header, one piece per video frame: the frame and the records that
// follow it.
std::vector<std::string> StreamPieces(const FakeNvr::StreamShape& shape) {
  std::vector<std::string> pieces;
  for (int i = 0; i < shape.videoFrames; ++i) {
    const uint32_t time = static_cast<uint32_t>(i) * kFrameSpacingMs;
    // Every 25th frame is a key frame, so 50 frames have them at 0 and 25. Payload sizes vary from
    // 200 to 499 bytes; frame 10 gets 200 + 370 % 300 = 270.
    std::string piece = FrameRecord(PB_MAGIC_VIDEO, time, i % 25 == 0 ? PB_FRAME_KEY : 0,
                                    Payload(i, 200 + (i * 37) % 300));
    // With audioEvery 5, audio follows frames 4, 9, 14 and so on, at the time of the video frame
    // before it. Adding 1000 gives the audio a different pattern from that frame's.
    if (shape.audioEvery > 0 && i % shape.audioEvery == shape.audioEvery - 1) {
      piece += FrameRecord(PB_MAGIC_AUDIO, time, 0, Payload(i + 1000, 164));
    }
    // With 50 frames the extra record follows frame 25.
    if (shape.otherRecord && i == shape.videoFrames / 2) piece += FrameRecord(PB_MAGIC_INDEX, time, 0, Payload(i, 16));
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::string FileHeader() {
  StreamFileHeader header{};
  std::memcpy(header.magic, PB_MAGIC_FILE, 4);
  header.width = kWidth;
  header.height = kHeight;
  std::string bytes;
  Append(bytes, &header, sizeof header);
  return bytes;
}

bool SendBytes(SOCKET socket, const std::string& bytes) { return testing_support::SendAllBytes(socket, bytes); }

}  // namespace

FakeNvr::FakeNvr() {
  listener_ = testing_support::ListenOnLoopback(&port_);
  // Without a listener no thread is started, which is why the destructor tests joinable().
  if (listener_ != INVALID_SOCKET) acceptor_ = std::thread([this] { AcceptLoop(); });
}

FakeNvr::~FakeNvr() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Set under the lock although it is atomic: otherwise a thread in WaitForReplies could test
    // the old value, miss the notification and sleep on.
    stop_ = true;
  }
  changed_.notify_all();
  // The acceptor has to end first; after that sockets_ and servers_ gain no more entries.
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Wakes threads blocked in recv or send. The sockets are not closed here, since each serving
    // thread closes its own in Serve.
    for (SOCKET socket : sockets_) shutdown(socket, SD_BOTH);
  }
  // Joined without holding the lock, because Serve takes it on its way out.
  for (std::thread& server : servers_) server.join();
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
}

void FakeNvr::SetAccount(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> hold(lock_);
  user_ = user;
  password_ = password;
}

void FakeNvr::SetDevices(const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> hold(lock_);
  devices_.clear();
  for (const std::string& name : names) {
    PlaybackDeviceEntry entry{};
    // The entry starts zeroed and its last byte is never written, so a long name is cut but still
    // terminated.
    std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
    devices_.push_back(entry);
  }
}

void FakeNvr::SetRecords(const std::vector<RecordFileEntry>& records) {
  std::lock_guard<std::mutex> hold(lock_);
  records_ = records;
}

void FakeNvr::SetQueryStatus(uint32_t status) {
  std::lock_guard<std::mutex> hold(lock_);
  queryStatus_ = status;
}

void FakeNvr::SetOpenStatus(uint32_t status) {
  std::lock_guard<std::mutex> hold(lock_);
  openStatus_ = status;
}

void FakeNvr::SetStreamShape(const StreamShape& shape) {
  std::lock_guard<std::mutex> hold(lock_);
  shape_ = shape;
}

void FakeNvr::SetStreamFault(StreamFault fault, int afterFrames) {
  std::lock_guard<std::mutex> hold(lock_);
  fault_ = fault;
  faultAfter_ = afterFrames;
}

void FakeNvr::SetFramePauseMs(int ms) {
  std::lock_guard<std::mutex> hold(lock_);
  pauseMs_ = ms;
}

void FakeNvr::HoldReplies(bool hold) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    holdReplies_ = hold;
  }
  changed_.notify_all();
}

bool FakeNvr::WaitForReplies() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [&] { return !holdReplies_ || stop_; });
  return !stop_;
}

RecordFileEntry FakeNvr::MakeRecord(const std::string& path, uint32_t type, uint32_t hour) const {
  RecordFileEntry entry{};
  entry.recordType = type;
  // StreamFileSize() takes the lock itself, so it must not be held here. The size follows the
  // shape set at this moment; set the shape before making records.
  entry.size = StreamFileSize();
  entry.created = RecordTime{2013, 7, 31, hour, 0, 0};
  entry.written = RecordTime{2013, 7, 31, hour, 30, 0};
  std::strncpy(entry.path, path.c_str(), sizeof entry.path - 1);
  return entry;
}

std::string FakeNvr::StreamBytes() const {
  StreamShape shape;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Copied so that the stream is built without holding the lock. The endless setting has no
    // influence on the result.
    shape = shape_;
  }
  std::string bytes = FileHeader();
  for (const std::string& piece : StreamPieces(shape)) bytes += piece;
  return bytes;
}

// The trailer is counted in the file's size but is not part of the bytes sent.
uint32_t FakeNvr::StreamFileSize() const { return static_cast<uint32_t>(StreamBytes().size() + PB_TRAILER_BYTES); }

std::vector<size_t> FakeNvr::VideoFrameOffsets() const {
  StreamShape shape;
  {
    std::lock_guard<std::mutex> hold(lock_);
    shape = shape_;
  }
  std::vector<size_t> offsets;
  size_t at = sizeof(StreamFileHeader);
  for (const std::string& piece : StreamPieces(shape)) {
    // Each piece begins with its video frame, so a piece's start is the frame's offset; audio and
    // index records only push the next offset further.
    offsets.push_back(at);
    at += piece.size();
  }
  return offsets;
}

std::vector<FakeNvr::Request> FakeNvr::Requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

bool FakeNvr::WaitForRequest(const std::function<bool(const Request&)>& test, long milliseconds) const {
  std::unique_lock<std::mutex> hold(lock_);
  // Requests recorded before the call count too. The test runs with the lock held, so it must not
  // call methods of this object that lock.
  return changed_.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] {
    for (const Request& request : requests_) {
      if (test(request)) return true;
    }
    return false;
  });
}

std::string FakeNvr::Received(int connection) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = received_.find(connection);
  return found == received_.end() ? std::string() : found->second;
}

int FakeNvr::Connections() const {
  std::lock_guard<std::mutex> hold(lock_);
  return connections_;
}

int FakeNvr::OpenConnections() const { return open_; }

void FakeNvr::AcceptLoop() {
  while (!stop_) {
    // The 100 ms limit lets the loop notice stop_ even when no client connects.
    SOCKET socket = testing_support::AcceptWithin(listener_, 100);
    if (socket == INVALID_SOCKET) continue;
    std::lock_guard<std::mutex> hold(lock_);
    const int connection = ++connections_;
    sockets_.push_back(socket);
    ++open_;
    // Finished threads stay in servers_ until the destructor joins them. open_ drops after Serve
    // has closed the socket.
    servers_.emplace_back([this, socket, connection] {
      Serve(socket, connection);
      --open_;
    });
  }
}

void FakeNvr::Note(int connection, const char* data, size_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  received_[connection].append(data, length);
}

void FakeNvr::Record(int connection, const PlaybackPacketHeader& header, const std::string& payload) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(Request{connection, header, payload});
  }
  changed_.notify_all();
}

bool FakeNvr::ReadExact(SOCKET socket, int connection, void* data, size_t length) {
  char* bytes = static_cast<char*>(data);
  size_t have = 0;
  while (have < length) {
    const int got = recv(socket, bytes + have, static_cast<int>(length - have), 0);
    // Covers both an orderly close and an error. Bytes that came before it are already noted, so
    // Received() also shows incomplete requests.
    if (got <= 0) return false;
    Note(connection, bytes + have, static_cast<size_t>(got));
    have += static_cast<size_t>(got);
  }
  return true;
}

bool FakeNvr::ReadFirstRequest(SOCKET socket, int connection, PlaybackPacketHeader* header, std::string* payload) {
  // The preamble is read a byte at a time up to its empty line, so nothing after it is taken.
  std::string preamble;
  while (preamble.size() < PB_FIRST_READ_MAX) {
    char c;
    if (!ReadExact(socket, connection, &c, 1)) return false;
    preamble += c;
    if (preamble.size() >= 4 && preamble.compare(preamble.size() - 4, 4, "\r\n\r\n") == 0) break;
  }
  if (!ReadExact(socket, connection, header, sizeof *header)) return false;
  // Checked before the buffer is allocated, so a bad length ends the connection instead of
  // claiming memory.
  if (header->length > PB_FIRST_PAYLOAD_MAX) return false;
  payload->assign(header->length, '\0');
  return header->length == 0 || ReadExact(socket, connection, &(*payload)[0], header->length);
}

void FakeNvr::Serve(SOCKET socket, int connection) {
  PlaybackPacketHeader header{};
  std::string payload;
  if (ReadFirstRequest(socket, connection, &header, &payload)) {
    Record(connection, header, payload);
    // A first request with any other command is recorded, and then the connection is closed
    // without a reply.
    if (header.command == PB_CMD_LOGIN) ServeControl(socket, connection, payload);
    if (header.command == PB_CMD_PLAY || header.command == PB_CMD_DOWNLOAD) {
      ServeStream(socket, header.command, connection);
    }
  }
  // Taking the socket off the list and closing it happen under one lock, so the destructor cannot
  // shut down a handle that has been closed and reused.
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = sockets_.begin(); it != sockets_.end(); ++it) {
    if (*it == socket) {
      sockets_.erase(it);
      break;
    }
  }
  closesocket(socket);
}

void FakeNvr::ServeControl(SOCKET socket, int connection, const std::string& loginPayload) {
  PlaybackLoginPayload login{};
  // A payload of another size leaves the login zeroed and is refused below through the same size
  // test.
  if (loginPayload.size() == sizeof login) std::memcpy(&login, loginPayload.data(), sizeof login);
  // strnlen bounds the read, as a field filled to its end has no terminator.
  const std::string user(login.user, strnlen(login.user, sizeof login.user));
  const std::string password(login.password, strnlen(login.password, sizeof login.password));
  bool accepted;
  {
    std::lock_guard<std::mutex> hold(lock_);
    accepted = loginPayload.size() == sizeof login && user == user_ && password == password_;
  }
  if (!WaitForReplies()) return;
  PlaybackPacketHeader reply{PB_CMD_LOGIN, 0, accepted ? PB_OK : PB_ERR_LOGIN_REFUSED, 0, 0};
  // A refused login still gets its reply; then the connection ends.
  if (!SendBytes(socket, std::string(reinterpret_cast<char*>(&reply), sizeof reply)) || !accepted) return;

  for (;;) {
    PlaybackPacketHeader request{};
    if (!ReadExact(socket, connection, &request, sizeof request)) return;
    if (request.length >= PB_CONTROL_PAYLOAD_LIMIT) return;
    std::string body(request.length, '\0');
    if (request.length && !ReadExact(socket, connection, &body[0], request.length)) return;
    // Must come before the lock below, because Record takes the same lock.
    Record(connection, request, body);

    std::string answer;
    // The reply starts as a copy of the request header, so fields that are not set below go back
    // as the client sent them.
    PlaybackPacketHeader head = request;
    // Held until the end of this pass, including the send, so an answer's header and entries come
    // from the same settings.
    std::lock_guard<std::mutex> hold(lock_);
    if (request.command == PB_CMD_DEVICE_LIST) {
      head.argument = PB_OK;
      head.length = static_cast<uint32_t>(devices_.size() * sizeof(PlaybackDeviceEntry));
      Append(answer, &head, sizeof head);
      if (!devices_.empty()) Append(answer, devices_.data(), head.length);
    } else if (request.command == PB_CMD_RECORD_QUERY) {
      head.argument = queryStatus_;
      if (queryStatus_ == PB_OK) head.length = static_cast<uint32_t>(records_.size() * sizeof(RecordFileEntry));
      Append(answer, &head, sizeof head);
      if (queryStatus_ == PB_OK && !records_.empty()) Append(answer, records_.data(), head.length);
    } else if (request.command == PB_CMD_SEEK) {
      // Argument is a percentage: 50 in a 50-frame stream seeks to frame 25. Values of 100 and
      // above and unknown ids are ignored, and a seek gets no reply.
      auto stream = streams_.find(request.argument2);
      if (stream != streams_.end() && request.argument < 100) {
        stream->second->seekTo = static_cast<int>(request.argument) * shape_.videoFrames / 100;
      }
    } else if (request.command == PB_CMD_GET_POS) {
      auto stream = streams_.find(request.argument2);
      head.argument = PB_OK;
      // The position is a whole percentage: frame 10 of 50 gives 20. An unknown stream reports 0,
      // and the inner choice avoids a division by zero for an empty shape.
      head.argument2 = stream == streams_.end() ? 0 : stream->second->nextFrame * 100 / (shape_.videoFrames ? shape_.videoFrames : 1);
      Append(answer, &head, sizeof head);
    }
    // An empty answer means a seek or an unknown command; the session goes on silently.
    if (!answer.empty() && !SendBytes(socket, answer)) return;
  }
}

void FakeNvr::ServeStream(SOCKET socket, uint32_t command, int connection) {
  (void)connection;
  if (!WaitForReplies()) return;
  // Shared with streams_, where the entry stays after the stream ends, so a later position request
  // still finds it.
  std::shared_ptr<Stream> stream = std::make_shared<Stream>();
  uint32_t id;
  uint32_t status;
  StreamShape shape;
  StreamFault fault;
  int faultAfter;
  int pauseMs;
  {
    // The settings are copied once, so later setter calls affect streams opened afterwards and not
    // this one.
    std::lock_guard<std::mutex> hold(lock_);
    status = openStatus_;
    id = nextStreamId_++;
    // Registered before the reply carries the id out, so a client can seek as soon as it knows the
    // id. Refused opens use up an id too, but the reply gives 0.
    if (status == PB_OK) streams_[id] = stream;
    shape = shape_;
    fault = fault_;
    faultAfter = faultAfter_;
    pauseMs = pauseMs_;
  }
  PlaybackPacketHeader reply{command, 0, status, status == PB_OK ? id : 0, 0};
  if (!SendBytes(socket, std::string(reinterpret_cast<char*>(&reply), sizeof reply)) || status != PB_OK) return;
  if (!SendBytes(socket, FileHeader())) return;
  // An endless stream ignores seeks, faults and the frame pause.
  if (shape.endless) return SendEndlessly(socket);
  const std::vector<std::string> pieces = StreamPieces(shape);
  bool cut = false;
  for (int i = 0; i < static_cast<int>(pieces.size()) && !stop_ && !cut;) {
    // Takes a pending seek and clears it in one step, so it is applied once. Seeks take effect
    // between pieces; after the last piece they are no longer looked at.
    const int seek = stream->seekTo.exchange(-1);
    if (seek >= 0) i = seek;
    stream->nextFrame = i;
    // Tested after the seek, so a jump past this frame avoids the fault. A value of 0 strikes
    // before the first frame.
    if (fault != StreamFault::kNone && i == faultAfter) {
      std::string broken = pieces[static_cast<size_t>(i)];
      if (fault == StreamFault::kOversizedFrame) {
        const uint32_t tooLong = PB_FRAME_PAYLOAD_MAX + 1;
        // Overwrites the length field behind the 4-byte magic; the payload itself keeps its size.
        std::memcpy(&broken[4], &tooLong, 4);
      }
      // Half of the whole piece, counting any audio or index record behind the frame.
      // kCloseAtFrameEnd sends nothing here, since the previous piece ended whole.
      if (fault != StreamFault::kCloseAtFrameEnd) SendBytes(socket, broken.substr(0, broken.size() / 2));
      if (fault == StreamFault::kResetMidFrame) {
        // A close with nothing to linger for sends a reset instead of the end of the stream.
        linger abort{1, 0};
        setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
        // Returns past the drain below, so that Serve closes the socket at once and the reset goes
        // out.
        return;
      }
      if (fault != StreamFault::kStallMidFrame) break;
      // Ends the loop through its condition and also skips the shutdown below.
      cut = true;
      continue;
    }
    if (!SendBytes(socket, pieces[static_cast<size_t>(i)])) return;
    ++i;
    if (pauseMs > 0) Sleep(static_cast<DWORD>(pauseMs));
  }
  // A stalled stream keeps its connection open and sends nothing more; the others end cleanly:
  // the receiver sees the connection close.
  if (!cut) shutdown(socket, SD_SEND);
  char drain[256];
  // Keeps the socket open until the client closes or the destructor's shutdown ends recv. Bytes
  // read here are dropped and do not appear in Received().
  while (!stop_ && recv(socket, drain, sizeof drain, 0) > 0) {
  }
}

void FakeNvr::SendEndlessly(SOCKET socket) {
  const std::string payload = Payload(0, 65536);
  // Ends when the fake stops or a send fails, for instance after the client has closed.
  for (uint32_t i = 0; !stop_; ++i) {
    if (!SendBytes(socket, FrameRecord(PB_MAGIC_VIDEO, i * kFrameSpacingMs, 0, payload))) return;
  }
}

}  // namespace fakes
