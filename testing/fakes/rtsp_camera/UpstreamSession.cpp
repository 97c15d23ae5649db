/*
 * Plays the client towards an RTSP server over one blocking TCP socket. Start sends its requests
 * one after another, each waiting for its reply, and keeps the SDP and the session id; after it
 * succeeds, Pump is called repeatedly to collect media. ReadReply and Pump share inbox_, which
 * holds received bytes not yet consumed, so packets that arrive along with a reply are not lost.
 * Winsock must already be started by the caller.
 */
#include "rtsp_camera/UpstreamSession.h"

#include <ws2tcpip.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fakes {

namespace {

// Applies to each recv, not to a whole reply; when it runs out, recv fails and ReadReply gives up.
constexpr DWORD kReplyWaitMs = 20000;

// The value of a header of a reply head ("Session", "Content-Base"), or "".
std::string Header(const std::string& head, const std::string& name) {
  // The leading line break and the colon make the whole name match at the start of a line. The
  // comparison is case-sensitive.
  const std::string wanted = "\r\n" + name + ":";
  const size_t at = head.find(wanted);
  if (at == std::string::npos) return "";
  size_t start = at + wanted.size();
  while (start < head.size() && head[start] == ' ') ++start;
  return head.substr(start, head.find("\r\n", start) - start);
}

// The "a=control:" of every media section of the SDP, in order.
std::vector<std::string> TrackControls(const std::string& sdp) {
  std::vector<std::string> controls;
  size_t media = sdp.find("\nm=");
  while (media != std::string::npos) {
    const size_t next = sdp.find("\nm=", media + 1);
    // Cutting at the next "m=" keeps a control line with its own track; one in the session part
    // before the first "m=" is not picked up. A section without a control line adds nothing.
    const std::string section = sdp.substr(media, next == std::string::npos ? std::string::npos : next - media);
    const size_t control = section.find("\na=control:");
    if (control != std::string::npos) {
      const size_t start = control + 11;
      controls.push_back(section.substr(start, section.find_first_of("\r\n", start) - start));
    }
    media = next;
  }
  return controls;
}

}  // namespace

UpstreamSession::~UpstreamSession() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

bool UpstreamSession::Fail(const std::string& problem) {
  problem_ = problem;
  return false;
}

bool UpstreamSession::Start(unsigned short port) {
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  DWORD wait = kReplyWaitMs;
  setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
  if (socket_ == INVALID_SOCKET || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return Fail("cannot connect to the server");
  const std::string base = "rtsp://127.0.0.1:" + std::to_string(port) + "/";
  std::string reply;
  if (!Request("OPTIONS", base, "", &reply)) return false;
  if (!Request("DESCRIBE", base, "Accept: application/sdp\r\n", &reply)) return false;
  // ReadReply returns true only for a reply that contains the blank line, so this search succeeds.
  const size_t blank = reply.find("\r\n\r\n");
  sdp_ = reply.substr(blank + 4);
  std::string contentBase = Header(reply, "Content-Base");
  if (contentBase.empty()) contentBase = base;
  if (contentBase.back() != '/') contentBase += '/';
  const std::vector<std::string> controls = TrackControls(sdp_);
  if (controls.empty()) return Fail("the SDP names no track");
  // At most two tracks are set up: the first on channels 0-1, the second on 2-3. Pump relies on
  // this numbering when it picks channels 0 and 2.
  for (size_t track = 0; track < controls.size() && track < 2; ++track) {
    const std::string& control = controls[track];
    const std::string url = control.compare(0, 7, "rtsp://") == 0 ? control : contentBase + control;
    const std::string channels = std::to_string(track * 2) + "-" + std::to_string(track * 2 + 1);
    std::string headers = "Transport: RTP/AVP/TCP;unicast;interleaved=" + channels + "\r\n";
    if (!session_.empty()) headers += "Session: " + session_ + "\r\n";
    if (!Request("SETUP", url, headers, &reply)) return false;
    // The first SETUP goes out without a session and its reply supplies the id that later requests
    // repeat. Parameters are cut off: "1234;timeout=60" is kept as "1234".
    if (session_.empty()) session_ = Header(reply, "Session").substr(0, Header(reply, "Session").find(';'));
  }
  if (session_.empty()) return Fail("SETUP gave no session");
  return Request("PLAY", contentBase, "Session: " + session_ + "\r\nRange: npt=0-\r\n", &reply);
}

// Callers end each line in headers with its own line break, since the empty line that closes the
// request is added here. Any status but 200 counts as failure, and its status line becomes the
// problem text.
bool UpstreamSession::Request(const std::string& method, const std::string& url, const std::string& headers,
                              std::string* reply) {
  const std::string request =
      method + " " + url + " RTSP/1.0\r\nCSeq: " + std::to_string(++cseq_) + "\r\nUser-Agent: fake camera\r\n" +
      headers + "\r\n";
  if (send(socket_, request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size()))
    return Fail(method + ": cannot send");
  if (!ReadReply(reply)) return Fail(method + ": no reply");
  if (reply->compare(0, 12, "RTSP/1.0 200") != 0) return Fail(method + ": " + reply->substr(0, reply->find("\r\n")));
  return true;
}

bool UpstreamSession::ReadReply(std::string* reply) {
  for (;;) {
    // Interleaved packets that come before the reply (after PLAY) stay for Pump.
    size_t start = inbox_.find("RTSP/1.0 ");
    const size_t blank = start == std::string::npos ? std::string::npos : inbox_.find("\r\n\r\n", start);
    if (blank != std::string::npos) {
      const std::string head = inbox_.substr(start, blank + 4 - start);
      // A missing Content-Length reads as 0, and a negative one is raised to 0 before it becomes
      // unsigned.
      const size_t body = static_cast<size_t>(std::max(0, std::atoi(Header(head, "Content-Length").c_str())));
      if (inbox_.size() >= blank + 4 + body) {
        *reply = inbox_.substr(start, blank + 4 + body - start);
        // Just the reply is removed; bytes before and after it stay in inbox_.
        inbox_.erase(start, blank + 4 + body - start);
        return true;
      }
    }
    char chunk[8192];
    const int count = recv(socket_, chunk, sizeof chunk, 0);
    if (count <= 0) return false;
    inbox_.append(chunk, static_cast<size_t>(count));
  }
}

bool UpstreamSession::Pump(std::string* out, uint64_t* videoFrames) {
  for (;;) {
    u_long waiting = 0;
    if (ioctlsocket(socket_, FIONREAD, &waiting) != 0) return false;
    if (waiting == 0) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(socket_, &readable);
      timeval none{0, 0};
      // Zero waiting bytes can mean an idle or a closed connection. A closed one is reported as
      // readable, so the loop goes on to recv, which returns 0 and makes Pump return false.
      if (select(0, &readable, nullptr, nullptr, &none) <= 0) break;  // nothing, or no news
    }
    char chunk[65536];
    const int count = recv(socket_, chunk, sizeof chunk, 0);
    if (count <= 0) return false;
    inbox_.append(chunk, static_cast<size_t>(count));
  }
  size_t at = 0;
  while (at < inbox_.size()) {
    if (inbox_[at] != '$') {
      // A reply of the server (none is asked for after PLAY): skip its head and body.
      const size_t blank = inbox_.find("\r\n\r\n", at);
      if (blank == std::string::npos) break;
      const std::string head = inbox_.substr(at, blank + 4 - at);
      const size_t body = static_cast<size_t>(std::max(0, std::atoi(Header(head, "Content-Length").c_str())));
      if (inbox_.size() < blank + 4 + body) break;
      at = blank + 4 + body;
      continue;
    }
    if (inbox_.size() < at + 4) break;
    const uint8_t channel = static_cast<uint8_t>(inbox_[at + 1]);
    const size_t length = (static_cast<uint8_t>(inbox_[at + 2]) << 8) | static_cast<uint8_t>(inbox_[at + 3]);
    // An incomplete packet stops the parsing and stays in inbox_ until a later call has received
    // the rest.
    if (inbox_.size() < at + 4 + length) break;
    if (channel == 0 || channel == 2) {
      out->append(inbox_, at, 4 + length);
      // The marker is the top bit of the second RTP byte, which lies behind the 4 framing bytes at
      // offset 5.
      const bool marker = length >= 2 && (static_cast<uint8_t>(inbox_[at + 5]) & 0x80) != 0;
      if (channel == 0 && marker) ++*videoFrames;
    }
    at += 4 + length;
  }
  // Drops what was passed on or skipped, and keeps the unfinished tail.
  inbox_.erase(0, at);
  return true;
}

}  // namespace fakes
