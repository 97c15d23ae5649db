/*
 * Builds the camera on a FakeBCamera server: the constructor adds the CGI routes and two stream
 * routes, whose handlers loop until a send or read fails. ServeLive mixes paced pictures with
 * extra packets, ServeSound sends due sound, and both log what the client writes. The rate, the
 * pictures and the extra packets are shared with the setters under mutex_.
 */
#include "l_camera/FakeLCamera.h"

#include <chrono>

#include "b_camera/CameraWire.h"
#include "l_camera/LCameraCgi.h"
#include "l_camera/LStreamWire.h"

namespace fakes {

namespace {
// Time given to each Read in the stream loops, and so roughly how long a queued packet or due
// sound can wait to be noticed.
constexpr DWORD kSliceMs = 20;

// The streams take the account from the query keys user and pwd. A missing key refuses the request
// even if the account's value is empty.
bool Authorized(const CgiRequest& request, const CameraSettings& settings) {
  auto user = request.query.find("user");
  auto password = request.query.find("pwd");
  return user != request.query.end() && password != request.query.end() && user->second == settings.user &&
         password->second == settings.password;
}
}  // namespace

FakeLCamera::FakeLCamera() : frames_(PaintFrames(FrameStyle{})) {
  CameraSettings settings = server_.Settings();
  // The quotes belong to the value, because get_tiborv.cgi writes it after "var mid=" without
  // adding any.
  settings.modelId = "\"wardcams\"";
  server_.SetSettings(settings);
  RouteLCameraRequests(server_.Cgi(), [this](const std::function<void(CameraSettings&)>& change) {
    CameraSettings changed = server_.Settings();
    change(changed);
    server_.SetSettings(changed);
  });
  server_.StreamRoute("/livestream.cgi", [this](const CgiRequest& request, FakeBCamera::StreamConnection& connection) {
    ServeLive(request, connection);
  });
  server_.StreamRoute("/audiostream.cgi", [this](const CgiRequest& request, FakeBCamera::StreamConnection& connection) {
    ServeSound(request, connection);
  });
}

// The connections' threads serve with this object's members: they end before the members go.
FakeLCamera::~FakeLCamera() { server_.Stop(); }

void FakeLCamera::SetFrameRate(int framesPerSecond) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Kept at 1 or more, as ServeLive divides by it.
  framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 1;
}

void FakeLCamera::SetFrameStyle(const FrameStyle& style) {
  // Painted before the lock is taken, so running streams are not held up. A stream in the middle
  // of a send keeps the old set alive through its own shared_ptr.
  auto frames = PaintFrames(style);
  std::lock_guard<std::mutex> hold(mutex_);
  frames_ = frames;
}

void FakeLCamera::SendMotionAlarm() { SendPacket(lwire::kMotion, std::string()); }

void FakeLCamera::SendPacket(uint8_t type, const std::string& data) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Packets are never removed, since each live stream walks the list with its own index.
  extraPackets_.push_back(lwire::Packet(type, data));
}

std::string FakeLCamera::TakeExtraPacket(uint64_t* seen) {
  std::lock_guard<std::mutex> hold(mutex_);
  // An empty string means this stream has caught up. With 3 packets and *seen at 1, two calls
  // return the second and third, and the next returns nothing.
  if (*seen >= extraPackets_.size()) return std::string();
  return extraPackets_[(*seen)++];
}

void FakeLCamera::SetAudioPackets(std::vector<std::string> packets, uint16_t firstTimeStamp, bool repeat) {
  audio_.Set(std::move(packets), firstTimeStamp, repeat);
}

bool FakeLCamera::TakeDueSound(std::string* packet) {
  std::string payload;
  uint32_t stamp;
  // The running stamp is cut to 16 bits for the packet, so 65540 goes out as 4.
  if (!audio_.TakeDue(&payload, &stamp)) return false;
  *packet = lwire::SoundPacket(static_cast<uint16_t>(stamp), 0x11223344, 0x55667788, payload);
  return true;
}

std::vector<std::string> FakeLCamera::HttpRequests() const {
  std::vector<std::string> texts;
  for (const LoggedRequest& entry : server_.Log().Entries(Channel::kHttp)) texts.push_back(entry.bytes);
  return texts;
}

std::vector<std::string> FakeLCamera::TalkPackets() const {
  std::vector<std::string> packets;
  for (const LoggedRequest& entry : server_.Log().Entries(Channel::kTalk)) packets.push_back(entry.bytes);
  return packets;
}

std::vector<uint16_t> FakeLCamera::SoundStreamOps() const {
  std::vector<uint16_t> ops;
  // The op follows the four characters "MO_O", hence offset 4.
  for (const LoggedRequest& entry : server_.Log().Entries(Channel::kCommand)) ops.push_back(wire::ReadU16(entry.bytes, 4));
  return ops;
}

void FakeLCamera::TakeWritten(FakeBCamera::StreamConnection& connection, std::string& written, Channel channel) {
  // What is not yet a whole packet waits in written, which the caller passes in again after its
  // next Read.
  for (std::string packet = lwire::TakePacket(written); !packet.empty(); packet = lwire::TakePacket(written))
    connection.Log(channel, packet);
}

void FakeLCamera::ServeLive(const CgiRequest& request, FakeBCamera::StreamConnection& connection) {
  if (!Authorized(request, connection.Settings())) {
    connection.Send(HttpReply("401 Unauthorized", ""));
    return;
  }
  connection.Identify(Channel::kVideo);
  ++liveOpens_;
  using Clock = std::chrono::steady_clock;
  uint32_t frameNumber = 0;
  uint64_t extrasSeen;
  {
    // Starts at the end of the list, so a new stream gets only packets queued after it opened.
    std::lock_guard<std::mutex> hold(mutex_);
    extrasSeen = extraPackets_.size();
  }
  Clock::time_point next = Clock::now();
  std::string written;
  for (;;) {
    for (std::string extra = TakeExtraPacket(&extrasSeen); !extra.empty(); extra = TakeExtraPacket(&extrasSeen))
      if (!connection.Send(extra)) return;
    const Clock::time_point now = Clock::now();
    // The time until the next picture is spent reading talk packets, which also shows when the
    // connection has ended.
    if (now < next) {
      if (!connection.Read(written, kSliceMs)) return;
      TakeWritten(connection, written, Channel::kTalk);
      continue;
    }
    int rate;
    std::shared_ptr<const std::vector<std::string>> frames;
    {
      // Copied out so that the lock is not held during a send.
      std::lock_guard<std::mutex> hold(mutex_);
      rate = framesPerSecond_;
      frames = frames_;
    }
    // Counted from the last due time, not from now, so small delays do not add up: at 25 pictures
    // a second the step is 40000 us.
    next += std::chrono::microseconds(1000000 / rate);
    // After a long stall the backlog is dropped. A 3 s stall at 25 a second would otherwise be
    // followed by a burst of some 75 pictures.
    if (next < now - std::chrono::seconds(1)) next = now;
    // The due time has already moved on, so a silent stream keeps its pace and has nothing to
    // catch up on later. The empty check also guards the modulo below.
    if (connection.Silent() || frames->empty()) continue;
    if (!connection.Send(lwire::Packet(lwire::kPicture, (*frames)[frameNumber % frames->size()]))) return;
    ++frameNumber;
    ++framesSent_;
  }
}

void FakeLCamera::ServeSound(const CgiRequest& request, FakeBCamera::StreamConnection& connection) {
  if (!Authorized(request, connection.Settings())) {
    connection.Send(HttpReply("401 Unauthorized", ""));
    return;
  }
  connection.Identify(Channel::kSound);
  std::string written;
  for (;;) {
    std::string sound;
    // Silent is tested first, so no packet is taken from audio_ while the camera is silent. One
    // packet a pass is enough, as passes are much shorter than the 128 ms between packets.
    if (!connection.Silent() && TakeDueSound(&sound)) {
      if (!connection.Send(sound)) return;
      ++audioSent_;
    }
    if (!connection.Read(written, kSliceMs)) return;
    TakeWritten(connection, written, Channel::kCommand);
  }
}

}  // namespace fakes
