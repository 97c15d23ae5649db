/*
 * Plays an RTSP camera on a loopback TCP port. An accept thread starts a worker for each
 * connection, and the worker alternates on one socket between answering requests and sending the
 * messages, audio and pictures that are due. PLAY starts the media, OPTIONS stops it and begins a
 * fresh session, and the faults bend single steps on the way. Setters may run while workers serve:
 * mutex_ guards the shared settings, faults and open connections, and a connection's own mutex
 * guards its outbox, taken after mutex_ when both are needed.
 */
#include "rtsp_camera/FakeRtspCamera.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "rtsp_camera/RtpPackets.h"
#include "rtsp_camera/UpstreamSession.h"

namespace fakes {

namespace {

constexpr size_t kJpegPacketData = 1400;
constexpr uint32_t kVideoClock = 90000;
constexpr int kJpegPayloadType = 26;
constexpr int kH264PayloadType = 96;
constexpr int kPcmuPayloadType = 0;
// The serving loop waits up to 5 ms for requests between its passes.
constexpr int kPassesPerSecond = 200;

// "Fake Camera" in Base64, as the camera names itself in its DESCRIBE reply.
constexpr char kDeviceName[] = "RmFrZSBDYW1lcmE=";

// Each line in headers must bring its own CRLF. Content-Length is added only for a body, so a
// bodiless reply can carry a false one in headers.
std::string Reply(int cseq, const std::string& status, const std::string& headers, const std::string& body = "") {
  char head[128];
  std::snprintf(head, sizeof head, "RTSP/1.0 %s\r\nCSeq: %d\r\n", status.c_str(), cseq);
  std::string reply = head + headers;
  if (!body.empty()) reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return reply + "\r\n" + body;
}

// The value of a "key=value" line of a "cmd=" text, or "".
std::string Value(const std::string& text, const std::string& key) {
  // The leading line feed ties the key to the start of a line, so "mode" does not match inside
  // "automode=1"; the padding lets the first line match too.
  const std::string wanted = "\n" + key + "=";
  const std::string padded = "\n" + text;
  const size_t at = padded.find(wanted);
  if (at == std::string::npos) return "";
  const size_t start = at + wanted.size();
  return padded.substr(start, padded.find("\r\n", start) - start);
}

// name carries the line break before it and the colon and space after it, so the match is exact
// and case-sensitive. An absent header gives -1, a value that is no number 0.
int HeaderNumber(const std::string& head, const char* name) {
  const size_t at = head.find(name);
  return at == std::string::npos ? -1 : std::atoi(head.c_str() + at + std::strlen(name));
}

// The outer list is by picture, the inner by packet. A JPEG that cannot be split is left out.
std::vector<std::vector<std::string>> PicturePayloads(const FrameStyle& style) {
  std::vector<std::vector<std::string>> pictures;
  const auto painted = PaintFrames(style);
  for (const std::string& jpeg : *painted) {
    JpegParts parts;
    if (SplitJpeg(jpeg, &parts)) pictures.push_back(JpegPayloads(parts, kJpegPacketData));
  }
  return pictures;
}

bool SendAll(SOCKET socket, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int sent = send(socket, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

// Both open_ and the worker own it. Apart from outbox and subscribed, which Announce reaches from
// other threads under mutex, the changing fields belong to the worker alone and need no lock.
struct FakeRtspCamera::Connection {
  SOCKET socket = INVALID_SOCKET;
  std::mutex mutex;          // guards outbox
  std::string outbox;        // camera messages waiting to go out
  bool subscribed = false;
  bool playing = false;
  bool firstPicture = true;
  size_t picture = 0;
  uint16_t videoSequence = 0;
  uint16_t audioSequence = 0;
  uint32_t videoStamp = 0;
  ULONGLONG nextPicture = 0;
  std::unique_ptr<UpstreamSession> upstream;
};

// What a client reads with GET_PARAMETER and changes with SET_PARAMETER. The fps here is only
// reported: pictures are paced by framesPerSecond_, which SetFrameRate sets.
struct FakeRtspCamera::Settings {
  std::map<std::string, int> values{{"mode", 1},         {"hmirror", 0}, {"vmirror", 1},  {"brightness", 50},
                                    {"contrast", 60},    {"hue", 70},    {"saturation", 80}, {"fps", 25},
                                    {"width", 640},      {"height", 480}};
};

FakeRtspCamera::FakeRtspCamera(RtspVideo video, int backlog) : video_(video), settings_(new Settings) {
  pictures_ = std::make_shared<const std::vector<std::vector<std::string>>>(PicturePayloads(FrameStyle{}));
  audio_.Set({std::string(320, '\x80')}, 0, true);
  // The lengths are explicit because one of the units holds a zero byte, which would end a plain C
  // string.
  h264Units_ = {{std::string("\x67\x42\x00\x1e", 4), std::string("\x68\xce\x3c\x80", 4),
                 std::string("\x65") + std::string(3000, '\x11')}};
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, backlog) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    listener_ = INVALID_SOCKET;
    return;
  }
  port_ = ntohs(address.sin_port);
  if (backlog == 0) {
    // One connection the camera never accepts takes the only slot.
    queued_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    connect(queued_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return;
  }
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

FakeRtspCamera::~FakeRtspCamera() {
  // stop_ ends the loops at their next pass. The accept thread goes first, so that no worker is
  // added after the list is taken.
  stop_ = true;
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  if (queued_ != INVALID_SOCKET) closesocket(queued_);
  std::list<std::thread> workers;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Swapped out so that the joins run without mutex_: a worker needs that lock to leave open_
    // before it ends.
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
}

void FakeRtspCamera::SetAccount(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> hold(mutex_);
  user_ = user;
  password_ = password;
}

void FakeRtspCamera::SetRights(const std::string& pairs) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Pasted as it stands after "cmd=action" in ParameterReply, so each line needs its own CRLF.
  rights_ = pairs;
}

void FakeRtspCamera::SetFrameRate(int framesPerSecond) {
  std::lock_guard<std::mutex> hold(mutex_);
  // At least 1, because SendPicture divides by it.
  framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 1;
}

void FakeRtspCamera::SetFrameStyle(const FrameStyle& style) {
  auto pictures = std::make_shared<const std::vector<std::vector<std::string>>>(PicturePayloads(style));
  std::lock_guard<std::mutex> hold(mutex_);
  pictures_ = pictures;
  settings_->values["width"] = style.width;
  settings_->values["height"] = style.height;
}

// One inner list makes one picture. The outer list must not be empty, because SendPicture takes
// the picture count modulo its size.
void FakeRtspCamera::SetH264Units(std::vector<std::vector<std::string>> units) {
  std::lock_guard<std::mutex> hold(mutex_);
  h264Units_ = std::move(units);
}

void FakeRtspCamera::SetAudioPayloads(std::vector<std::string> payloads) { audio_.Set(std::move(payloads), 0, true); }

void FakeRtspCamera::SetFault(RtspFault fault, bool on) {
  std::lock_guard<std::mutex> hold(mutex_);
  // One bit per fault, so several can be on together: the fault with value 3 is bit 0x8.
  const uint32_t bit = 1u << static_cast<int>(fault);
  faults_ = on ? faults_ | bit : faults_ & ~bit;
}

// Read at DESCRIBE, so a change does not touch a connection already described. Port 0 means the
// camera serves its own pictures.
void FakeRtspCamera::SetUpstream(unsigned short port) {
  std::lock_guard<std::mutex> hold(mutex_);
  upstreamPort_ = port;
}

std::string FakeRtspCamera::UpstreamProblem() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return upstreamProblem_;
}

// Takes mutex_, so code that already holds it, such as Describe and ParameterReply, tests the bits
// itself; calling this there would deadlock.
bool FakeRtspCamera::HasFault(RtspFault fault) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return (faults_ & (1u << static_cast<int>(fault))) != 0;
}

int FakeRtspCamera::Setting(const std::string& key) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = settings_->values.find(key);
  return found == settings_->values.end() ? -1 : found->second;
}

// Only queues the message; each worker sends its own outbox in SendMedia. So one thread alone
// writes to a socket, and a message cannot land inside a media packet.
void FakeRtspCamera::Announce(const std::string& body) {
  const std::string message = "SET_PARAMETER rtsp://127.0.0.1/ RTSP/1.0\r\nCSeq: 0\r\nContent-Type: text/parameters\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto& connection : open_) {
    std::lock_guard<std::mutex> box(connection->mutex);
    if (connection->subscribed) connection->outbox += message;
  }
}

void FakeRtspCamera::DropConnections() {
  std::lock_guard<std::mutex> hold(mutex_);
  // The worker's recv then reports the end and it cleans up itself. Sockets in open_ are still
  // unclosed, because Serve removes a connection under this lock before closing it.
  for (auto& connection : open_) shutdown(connection->socket, SD_BOTH);
}

int FakeRtspCamera::OpenConnections() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return static_cast<int>(open_.size());
}

std::vector<std::string> FakeRtspCamera::Requests() const { return log_.Bytes(Channel::kHttp); }

std::vector<std::string> FakeRtspCamera::TalkPackets() const { return log_.Bytes(Channel::kTalk); }

void FakeRtspCamera::AcceptLoop() {
  int nextId = 1;
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener_, &readable);
    timeval wait{0, 50 * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
    SOCKET accepted = accept(listener_, nullptr, nullptr);
    if (accepted == INVALID_SOCKET) continue;
    ++connections_;
    auto connection = std::make_shared<Connection>();
    connection->socket = accepted;
    std::lock_guard<std::mutex> hold(mutex_);
    open_.push_back(connection);
    const int id = nextId++;
    workers_.emplace_back([this, connection, id] { Serve(connection, id); });
  }
}

// One pass reads what has arrived, answers it and then sends what is due. The short select wait
// below is therefore also the clock of the media.
void FakeRtspCamera::Serve(std::shared_ptr<Connection> connection, int id) {
  std::string buffer;
  bool alive = true;
  while (alive && !stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection->socket, &readable);
    timeval wait{0, 5 * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready < 0) break;
    if (ready > 0) {
      char chunk[8192];
      const int count = recv(connection->socket, chunk, sizeof chunk, 0);
      if (count <= 0) break;
      buffer.append(chunk, static_cast<size_t>(count));
      alive = HandleInput(*connection, id, buffer);
    }
    if (alive && !HasFault(RtspFault::kSilent)) alive = SendMedia(*connection);
  }
  {
    std::lock_guard<std::mutex> hold(mutex_);
    open_.remove(connection);
  }
  closesocket(connection->socket);
}


// Takes whole messages off the front of buffer, where '$' packets and text requests may alternate.
// True with bytes left over means more input is needed; false tells Serve to close the connection.
bool FakeRtspCamera::HandleInput(Connection& connection, int id, std::string& buffer) {
  while (!buffer.empty()) {
    if (buffer[0] == '$') {
      if (buffer.size() < 4) return true;
      // The length is big-endian and leaves out the 4-byte header: 00 A4 is 164, so 168 bytes are
      // taken.
      const size_t length = (static_cast<uint8_t>(buffer[2]) << 8) | static_cast<uint8_t>(buffer[3]);
      if (buffer.size() < length + 4) return true;
      log_.Add(id, Channel::kTalk, buffer.substr(0, length + 4));
      buffer.erase(0, length + 4);
      continue;
    }
    const size_t blank = buffer.find("\r\n\r\n");
    if (blank == std::string::npos) return true;
    const std::string head = buffer.substr(0, blank + 4);
    const int bodyLength = HeaderNumber(head, "\r\nContent-Length: ");
    const size_t whole = blank + 4 + (bodyLength > 0 ? static_cast<size_t>(bodyLength) : 0);
    if (buffer.size() < whole) return true;
    const std::string body = buffer.substr(blank + 4, whole - blank - 4);
    // Logged before any answer is chosen, so requests the camera ignores show up in Requests too.
    log_.Add(id, Channel::kHttp, buffer.substr(0, whole));
    buffer.erase(0, whole);
    // The space keeps GET_PARAMETER out of this branch. With no pages set, the request falls
    // through to Answer like any other.
    if (head.compare(0, 5, "GET /") == 0) {
      WebPages pages;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        // Copied so that the test's function runs without mutex_ and may call the camera's
        // setters.
        pages = webPages_;
      }
      if (pages) {
        SendAll(connection.socket, pages(head));
        return false;
      }
    }
    if (HasFault(RtspFault::kSilent)) continue;
    if (!Answer(connection, id, head, body)) return false;
  }
  return true;
}

void FakeRtspCamera::SetWebPages(WebPages pages) {
  std::lock_guard<std::mutex> hold(mutex_);
  webPages_ = std::move(pages);
}

bool FakeRtspCamera::AccountIn(const std::string& request) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return request.find("rtsp://" + user_ + ":" + password_ + "@") != std::string::npos;
}

std::string FakeRtspCamera::Describe() const {
  std::lock_guard<std::mutex> hold(mutex_);
  const bool audio = (faults_ & (1u << static_cast<int>(RtspFault::kNoAudio))) == 0;
  const int width = settings_->values.at("width"), height = settings_->values.at("height");
  const bool sized = (faults_ & (1u << static_cast<int>(RtspFault::kNoFrameSize))) == 0;
  auto frameSize = [&](const char* type) {
    return sized ? "a=framesize:" + std::string(type) + " " + std::to_string(width) + "-" + std::to_string(height) + "\r\n"
                 : std::string();
  };
  std::string sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=Fake camera\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n";
  if (video_ == RtspVideo::kJpeg) {
    sdp += "m=video 0 RTP/AVP 26\r\na=rtpmap:26 JPEG/90000\r\na=framerate:" + std::to_string(framesPerSecond_) +
           "\r\n" + frameSize("26") + "a=control:track0\r\n";
  } else {
    sdp += "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
           "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAHpWoKA9puAgICBA=,aM48gA==\r\n" +
           frameSize("96") + "a=control:track0\r\n";
  }
  if (audio) sdp += "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:track1\r\n";
  return sdp;
}

std::string FakeRtspCamera::ParameterReply(const std::string& body) {
  const std::string command = Value(body, "cmd");
  std::lock_guard<std::mutex> hold(mutex_);
  auto value = [this](const char* key) { return std::to_string(settings_->values[key]); };
  if (command == "lightmode") return "cmd=lightmode\r\nmode=" + value("mode") + "\r\n";
  if (command == "videomirror")
    return "cmd=videomirror\r\nhmirror=" + value("hmirror") + "\r\nvmirror=" + value("vmirror") + "\r\n";
  if (command == "videocolor")
    return "cmd=videocolor\r\nbrightness=" + value("brightness") + "\r\ncontrast=" + value("contrast") +
           "\r\nhue=" + value("hue") + "\r\nsaturation=" + value("saturation") + "\r\n";
  if (command == "videomask") return "cmd=videomask\r\n";
  if (command == "fps") return "cmd=fps\r\nfps=" + value("fps") + "\r\n";
  if (command == "ptzspeed") return "cmd=ptzspeed\r\nptzspeed=3\r\nmaxspeed=8\r\nminspeed=1\r\ndefspeed=4\r\n";
  if (command == "irled") return "cmd=irled\r\nautomode=1\r\nopen=0\r\n";
  if (command == "ptzpreset") {
    const bool huge = (faults_ & (1u << static_cast<int>(RtspFault::kHugePresetCount))) != 0;
    return std::string("cmd=ptzpreset\r\nsupport=1\r\npresetcount=") + (huge ? "1000000000" : "2") +
           "\r\nid_1=1\r\nname_1=Gate\r\nx_1=10\r\ny_1=20\r\nid_2=2\r\nname_2=Yard\r\nx_2=30\r\ny_2=40\r\n";
  }
  if (command == "ptzstatus") return "cmd=ptzstatus\r\nstatus=ePtzStatus_Still\r\npresetId=0\r\nx=5\r\ny=6\r\n";
  if (command == "action") return "cmd=action\r\n" + rights_;
  return "cmd=" + command + "\r\n";
}

// Stores the settings a command carries and returns the notice for subscribers, empty for a
// command not in the table. A key missing from body is stored as 0: videomirror with only
// hmirror=1 also sets vmirror to 0.
std::string FakeRtspCamera::ApplySetting(const std::string& body) {
  const std::string command = Value(body, "cmd");
  static const std::map<std::string, std::vector<std::string>> kKeys{
      {"lightmode", {"mode"}},         {"videomirror", {"hmirror", "vmirror"}},
      {"fps", {"fps"}},                {"videosize", {"width", "height"}},
      {"videocolor", {"brightness", "contrast", "hue", "saturation"}}};
  auto keys = kKeys.find(command);
  if (keys == kKeys.end()) return "";
  std::string notice = "cmd=" + command + "\r\n";
  std::lock_guard<std::mutex> hold(mutex_);
  for (const std::string& key : keys->second) {
    settings_->values[key] = std::atoi(Value(body, key).c_str());
    notice += key + "=" + std::to_string(settings_->values[key]) + "\r\n";
  }
  return notice;
}

bool FakeRtspCamera::Answer(Connection& connection, int id, const std::string& head, const std::string& body) {
  (void)id;
  const int cseq = HeaderNumber(head, "\r\nCSeq: ");
  const std::string method = head.substr(0, head.find(' '));
  std::string reply;
  std::string notice;
  if (method == "OPTIONS") {
    ++sessions_;
    // A fresh session on the same connection: media stops and any upstream ends, but the sequence
    // numbers and the subscription carry on.
    connection.playing = false;
    connection.upstream.reset();
    connection.firstPicture = true;
    reply = Reply(cseq, "200 OK",
                  "Public: OPTIONS, DESCRIBE, SETUP, PLAY, GET_PARAMETER, SET_PARAMETER, ANNOUNCE, POST\r\n"
                  "DevCaps: VideoColor,IRLed,LightMode,\r\nBoard: HIS3512\r\n" +
                      std::string(HasFault(RtspFault::kHugeContentLength) ? "Content-Length: 99999999\r\n" : ""));
  } else if (method == "DESCRIBE") {
    unsigned short upstreamPort;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      upstreamPort = upstreamPort_;
    }
    // The refusal comes before the account check, so it strikes right and wrong accounts alike.
    if (HasFault(RtspFault::kDescribeRefused)) reply = Reply(cseq, "404 Not Found", "");
    else if (!AccountIn(head)) reply = Reply(cseq, "401 Unauthorized", "");
    else if (upstreamPort) {
      connection.upstream = std::make_unique<UpstreamSession>();
      if (connection.upstream->Start(upstreamPort)) {
        reply = Reply(cseq, "200 OK",
                      "Content-Type: application/sdp\r\nDevName: " + std::string(kDeviceName) + "\r\nDevId: FAKE-0001\r\n",
                      connection.upstream->Sdp());
      } else {
        std::lock_guard<std::mutex> hold(mutex_);
        // Read before the reset below destroys the session that holds it. The store needs mutex_
        // because a test reads it through UpstreamProblem.
        upstreamProblem_ = connection.upstream->Problem();
        connection.upstream.reset();
        reply = Reply(cseq, "503 Service Unavailable", "");
      }
    } else
      reply = Reply(cseq, "200 OK",
                    "Content-Type: application/sdp\r\nDevName: " + std::string(kDeviceName) +
                        "\r\nDevId: FAKE-0001\r\n",
                    Describe());
  } else if (method == "SETUP") {
    reply = AccountIn(head) ? Reply(cseq, "200 OK", "Session: 1234\r\n") : Reply(cseq, "401 Unauthorized", "");
  } else if (method == "PLAY") {
    if (AccountIn(head)) {
      reply = Reply(cseq, "200 OK", "Session: 1234\r\n");
      connection.playing = true;
      // Due at once, so the first picture can leave in the same pass, right behind this reply.
      connection.nextPicture = GetTickCount64();
    } else {
      reply = Reply(cseq, "401 Unauthorized", "");
    }
  } else if (method == "GET_PARAMETER") {
    const int answered = HasFault(RtspFault::kWrongCSeq) ? cseq + 100 : cseq;
    reply = Reply(answered, "200 OK", "Content-Type: text/parameters\r\n", ParameterReply(body));
  } else if (method == "SET_PARAMETER") {
    if (Value(body, "cmd") == "notify") {
      std::lock_guard<std::mutex> box(connection.mutex);
      connection.subscribed = true;
    }
    notice = ApplySetting(body);
    reply = Reply(cseq, "200 OK", "Content-Type: text/parameters\r\n", body);
  } else {
    reply = Reply(cseq, "200 OK", "");  // ANNOUNCE, POST and the rest
  }
  if (!SendAll(connection.socket, reply)) return false;
  // Queued only after the reply went out, so the client that made the change gets its answer first
  // and then, if subscribed, the notice. mutex_ must be free here, as Announce takes it.
  if (!notice.empty()) Announce(notice);
  return true;
}

bool FakeRtspCamera::SendMedia(Connection& connection) {
  std::string pending;
  {
    std::lock_guard<std::mutex> box(connection.mutex);
    // Taken out in one step so that the send runs unlocked and a slow client does not block
    // Announce. This happens before the playing check, because notices go to idle clients too.
    pending.swap(connection.outbox);
  }
  if (!pending.empty() && !SendAll(connection.socket, pending)) return false;
  if (!connection.playing) return true;
  // An upstream replaces the camera's own audio and pictures. When Pump returns false, the
  // client's connection is closed as well.
  if (connection.upstream) {
    std::string packets;
    uint64_t frames = 0;
    const bool alive = connection.upstream->Pump(&packets, &frames);
    if (!packets.empty() && !SendAll(connection.socket, packets)) return false;
    framesSent_ += frames;
    return alive;
  }
  std::string payload;
  uint32_t stamp = 0;
  if (!HasFault(RtspFault::kNoAudio) && audio_.TakeDue(&payload, &stamp)) {
    RtpHeader header{kPcmuPayloadType, connection.audioSequence++, stamp, true};
    if (!SendAll(connection.socket, InterleavedPacket(2, header, payload))) return false;
    ++audioSent_;
  }
  // A pass comes about every 5 ms: a camera of a flooding rate sends several pictures in each.
  int rate;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    rate = framesPerSecond_;
  }
  // Gives 1 at 25 pictures a second and 6 at 1000. Above 1000 the step between pictures becomes 0
  // ms, so nextPicture stops holding the loop back and this cap alone ends it.
  const int mostThisPass = rate / kPassesPerSecond + 1;
  for (int sent = 0; sent < mostThisPass && GetTickCount64() >= connection.nextPicture; ++sent)
    if (!SendPicture(connection)) return false;
  return true;
}

bool FakeRtspCamera::SendPicture(Connection& connection) {
  int rate;
  std::vector<std::string> payloads;
  int payloadType;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    rate = framesPerSecond_;
    if (video_ == RtspVideo::kJpeg) {
      payloads = (*pictures_)[connection.picture % pictures_->size()];
      payloadType = kJpegPayloadType;
    } else {
      payloads = H264Payloads(h264Units_[connection.picture % h264Units_.size()], kJpegPacketData, true);
      payloadType = kH264PayloadType;
    }
  }
  const bool first = connection.firstPicture;
  connection.firstPicture = false;
  // Whole milliseconds: 30 pictures a second gives 33 ms here and 3000 clock ticks below.
  connection.nextPicture += 1000 / rate;
  // After falling over a second behind, the pace restarts from now and the missed pictures are not
  // sent in a burst.
  if (GetTickCount64() > connection.nextPicture + 1000) connection.nextPicture = GetTickCount64();
  ++connection.picture;
  connection.videoStamp += kVideoClock / rate;
  std::string bytes;
  for (size_t i = 0; i < payloads.size(); ++i) {
    const bool last = i + 1 == payloads.size();
    // The skip comes before the sequence number is counted up, so the client sees no gap in the
    // numbers, only a picture without its start. A picture of one packet is spared.
    if (first && i == 0 && payloads.size() > 1 && HasFault(RtspFault::kMidFrameStart)) continue;
    // Drops the packet that would carry the marker, so the first picture ends only where the next
    // timestamp begins.
    if (first && last && HasFault(RtspFault::kLostMarker)) continue;
    RtpHeader header{payloadType, connection.videoSequence++, connection.videoStamp, last};
    bytes += InterleavedPacket(0, header, payloads[i]);
  }
  if (HasFault(RtspFault::kRtcp)) bytes += std::string("$\x01\x00\x08\x81\xc9\x00\x01\x12\x34\x56\x78", 12);
  // A video-channel packet of 5 bytes, shorter than the 12-byte RTP header. The first picture is
  // spared.
  if (!first && HasFault(RtspFault::kShortPacket)) bytes += std::string("$\x00\x00\x05\x80\x1a\x00\x00\x00", 9);
  if (!SendAll(connection.socket, bytes)) return false;
  ++framesSent_;
  return true;
}

}  // namespace fakes
