#pragma once
// A session with a standard RTSP server on 127.0.0.1 (OPTIONS, DESCRIBE, SETUP of every track
// interleaved on the one TCP connection, PLAY, each with its CSeq and the Session header), whose
// SDP and media packets the fake camera passes on to its own client. So a client of the SDK's
// dialect can be tested with pictures, sound and H.264 from a real server's packetisers.
#include <winsock2.h>

#include <cstdint>
#include <string>

namespace fakes {

class UpstreamSession {
 public:
  UpstreamSession() = default;
  ~UpstreamSession();
  UpstreamSession(const UpstreamSession&) = delete;
  UpstreamSession& operator=(const UpstreamSession&) = delete;

  // Runs the handshake up to PLAY; false (with the reason in Problem()) when any step fails.
  bool Start(unsigned short port);
  const std::string& Sdp() const { return sdp_; }
  const std::string& Problem() const { return problem_; }
  // Takes what the server sent so far without waiting: each RTP packet of the first track
  // (channel 0) and of the second (channel 2) is appended to out as an interleaved packet on the
  // same channel; RTCP and anything else is dropped. videoFrames counts the video packets that end
  // a frame. False once the server closed the connection.
  bool Pump(std::string* out, uint64_t* videoFrames);

 private:
  bool Request(const std::string& method, const std::string& url, const std::string& headers,
               std::string* reply);
  bool ReadReply(std::string* reply);
  bool Fail(const std::string& problem);

  SOCKET socket_ = INVALID_SOCKET;
  int cseq_ = 0;
  std::string session_;
  std::string sdp_;
  std::string inbox_;
  std::string problem_;
};

}  // namespace fakes
