#pragma once
// An RTSP camera of the SDK's dialect on 127.0.0.1. It answers OPTIONS, DESCRIBE (SDP for JPEG
// on payload type 26 or H.264 on 96, with PCMU sound), SETUP, PLAY, ANNOUNCE, POST and the
// "cmd=" texts of GET_PARAMETER and SET_PARAMETER, keeps the settings the client changes and
// announces each change by a message of its own; after PLAY it streams interleaved RTP: JPEG
// pictures (type 1, Q 255, 1400-byte packets) or H.264 access units at a set rate, and mu-law
// sound every 40 ms. Every request and every talk packet is logged byte for byte. Faults are
// switched on by the test.
#include <winsock2.h>

#include <atomic>
#include <functional>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinsockSession.h"
#include "b_camera/FramePainter.h"
#include "b_camera/PacedPackets.h"
#include "b_camera/RequestLog.h"

namespace fakes {

enum class RtspVideo { kJpeg, kH264 };

// Misbehaviours on demand; each applies to sessions from the next request on.
enum class RtspFault {
  kSilent,             // accept and read, answer nothing, send nothing
  kWrongCSeq,          // GET_PARAMETER replies carry a CSeq of their own
  kDescribeRefused,    // DESCRIBE gets 404
  kLostMarker,         // the first picture of each session loses its last packet
  kRtcp,               // a receiver report on channel 1 after every picture
  kMidFrameStart,      // the first picture of each session starts with its second packet
  kShortPacket,        // after the first picture, a 5-byte packet on channel 0
  kHugeContentLength,  // the OPTIONS reply announces a body of 99999999 bytes
  kHugePresetCount,    // the preset list claims 1000000000 presets and holds two
  kNoAudio,            // the SDP has no sound track
  kNoFrameSize,        // the SDP states no picture size (as a standard server's: it is optional)
};

class FakeRtspCamera {
 public:
  // backlog 0 with one pending connection fills the listener's queue: new connects then hang.
  explicit FakeRtspCamera(RtspVideo video = RtspVideo::kJpeg, int backlog = SOMAXCONN);
  ~FakeRtspCamera();
  FakeRtspCamera(const FakeRtspCamera&) = delete;
  FakeRtspCamera& operator=(const FakeRtspCamera&) = delete;

  bool Listening() const { return listener_ != INVALID_SOCKET; }
  unsigned short Port() const { return port_; }

  // Requests that carry the account (DESCRIBE, SETUP, PLAY) are refused with 401 unless their
  // URL names this one.
  void SetAccount(const std::string& user, const std::string& password);
  // The "cmd=action" reply's pairs (after its "cmd=action" line), each ending with "\r\n".
  void SetRights(const std::string& pairs);
  void SetFrameRate(int framesPerSecond);
  void SetFrameStyle(const FrameStyle& style);
  // The access units sent in turn in H.264 mode, each a list of NAL units.
  void SetH264Units(std::vector<std::vector<std::string>> units);
  // Payloads of 320 mu-law bytes sent in turn, one every 40 ms.
  void SetAudioPayloads(std::vector<std::string> payloads);
  void SetFault(RtspFault fault, bool on);
  // Upstream mode: each session's DESCRIBE opens a session with a standard RTSP server on
  // 127.0.0.1 at this port (0: off); its SDP answers the DESCRIBE and, after PLAY, its video and
  // sound packets are passed through in place of the painted ones. The rest of the dialect is
  // answered as always.
  void SetUpstream(unsigned short port);
  std::string UpstreamProblem() const;
  // Plain HTTP requests ("GET /...") on the same port, as a camera's web server takes them: the
  // request (logged like every other) is answered with what pages returns and the connection
  // closed. Without pages they are answered as RTSP requests are.
  using WebPages = std::function<std::string(const std::string& request)>;
  void SetWebPages(WebPages pages);

  // A message of the camera's own with this "cmd=" body, to every session that subscribed.
  void Announce(const std::string& body);
  // Closes every open connection from the camera's side.
  void DropConnections();

  // Every request as it arrived (head and body), in order; talk packets apart.
  std::vector<std::string> Requests() const;
  std::vector<std::string> TalkPackets() const;
  void ClearLog() { log_.Clear(); }
  int Connections() const { return connections_; }
  int OpenConnections() const;
  int Sessions() const { return sessions_; }
  uint64_t FramesSent() const { return framesSent_; }
  uint64_t AudioSent() const { return audioSent_; }
  int Setting(const std::string& key) const;

 private:
  struct Connection;
  struct Settings;

  void AcceptLoop();
  void Serve(std::shared_ptr<Connection> connection, int id);
  // Takes every whole request and talk packet off the front of buffer.
  bool HandleInput(Connection& connection, int id, std::string& buffer);
  bool Answer(Connection& connection, int id, const std::string& request, const std::string& body);
  std::string ParameterReply(const std::string& body);
  std::string ApplySetting(const std::string& body);
  std::string Describe() const;
  bool AccountIn(const std::string& request) const;
  bool SendMedia(Connection& connection);
  bool SendPicture(Connection& connection);
  bool HasFault(RtspFault fault) const;

  wv::WinsockSession winsock_;
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET queued_ = INVALID_SOCKET;  // fills a backlog of 0
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptThread_;
  const RtspVideo video_;
  unsigned short upstreamPort_ = 0;
  std::string upstreamProblem_;

  mutable std::mutex mutex_;
  std::string user_ = "admin";
  std::string password_ = "";
  std::string rights_ = "userlevel=Administrator\r\nptz=1\r\nvideocfg=1\r\n";
  int framesPerSecond_ = 25;
  std::shared_ptr<const std::vector<std::vector<std::string>>> pictures_;  // payloads per picture
  std::vector<std::vector<std::string>> h264Units_;
  uint32_t faults_ = 0;
  WebPages webPages_;
  std::unique_ptr<Settings> settings_;
  std::list<std::shared_ptr<Connection>> open_;
  std::list<std::thread> workers_;

  RequestLog log_;
  PacedPackets audio_{40, 320};
  std::atomic<int> connections_{0};
  std::atomic<int> sessions_{0};
  std::atomic<uint64_t> framesSent_{0};
  std::atomic<uint64_t> audioSent_{0};
};

}  // namespace fakes
