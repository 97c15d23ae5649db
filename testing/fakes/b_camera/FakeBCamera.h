#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinsockSession.h"
#include "b_camera/CameraSettings.h"
#include "b_camera/CgiResponder.h"
#include "b_camera/FramePainter.h"
#include "b_camera/PacedPackets.h"
#include "b_camera/RequestLog.h"

namespace fakes {

// A B-series camera on 127.0.0.1: one TCP listener that tells its connections apart by their
// first bytes, as the camera does: HTTP CGI requests ("GET ", "POST"), the binary command
// channel ("MO_O") and the video channel ("MO_V"), which streams JPEG pictures at a set rate.
// Every request is logged byte for byte. A test can raise alarms, drop the video connections
// or make the camera stop answering. A camera that answers some requests with a stream adds
// stream routes for them.
class FakeBCamera {
  struct Connection;

 public:
  // The connection a stream route serves, on the connection's own thread.
  class StreamConnection {
   public:
    // False once the peer closed, the camera dropped the connection, or the camera stops.
    bool Send(const std::string& bytes);
    // Appends what arrives within waitMs (true also when nothing did); false when the peer
    // closed, on failure or when the camera stops.
    bool Read(std::string& buffer, DWORD waitMs);
    // Counts the connection as one of channel (OpenConnections, DropVideo).
    void Identify(Channel channel);
    void Log(Channel channel, const std::string& bytes);
    bool Silent() const;
    CameraSettings Settings() const;

   private:
    friend class FakeBCamera;
    StreamConnection(FakeBCamera& camera, std::shared_ptr<Connection> connection, int id, std::string pending);
    FakeBCamera& camera_;
    std::shared_ptr<Connection> connection_;
    int id_;
    std::string pending_;
  };
  using StreamHandler = std::function<void(const CgiRequest& request, StreamConnection& connection)>;


  // Listens on the given loopback port, or on a free one (0). Listening() tells whether it could.
  explicit FakeBCamera(unsigned short port = 0);
  ~FakeBCamera();
  FakeBCamera(const FakeBCamera&) = delete;
  FakeBCamera& operator=(const FakeBCamera&) = delete;

  // Stops accepting and ends every connection's thread; the destructor does it too. A camera
  // built on this one calls it first, before its own members go.
  void Stop();
  bool Listening() const { return listener_ != INVALID_SOCKET; }
  unsigned short Port() const { return port_; }

  CameraSettings Settings() const;
  void SetSettings(const CameraSettings& settings);
  void SetAccount(const std::string& user, const std::string& password);
  // Routes are added before the first request arrives.
  CgiResponder& Cgi() { return cgi_; }
  // A GET path answered by a stream: the handler owns the connection until it returns, and the
  // connection is closed then. Added before the first request arrives.
  void StreamRoute(const std::string& path, StreamHandler handler);

  void SetFrameRate(int framesPerSecond);
  void SetFrameStyle(const FrameStyle& style);
  // Sends these pictures, in turn, in place of painted ones: bytes as they are, sound or not.
  void SetFrames(std::vector<std::string> pictures);

  // Sound on the video channel: one packet every 40 ms, in order, with time stamps (units of
  // 10 ms) counting up by 4 from firstTimeStamp; with repeat the packets go round for ever.
  void SetAudioPackets(std::vector<std::string> packets, uint32_t firstTimeStamp, bool repeat);
  size_t AudioPacketsSent() const { return audioSent_; }
  // The talk packets the module sent on the video channel, byte for byte.
  std::vector<std::string> TalkPackets() const;

  // Sends an alarm notification on every open command channel.
  void SendAlarm(uint8_t kind);
  // Several alarm packets in one write, so the module reads them together.
  void SendAlarms(std::initializer_list<uint8_t> kinds);
  // Ends every open video connection from the camera's side.
  void DropVideo();
  // While silent the camera accepts connections and reads requests but answers nothing and
  // sends no pictures.
  void SetSilent(bool silent);
  // The next reply on the command channel goes out this much later, as from a camera on a busy
  // network or a busy PC.
  void DelayNextReply(DWORD milliseconds) { nextReplyDelayMs_ = milliseconds; }
  // While set, every video connection sends the first half of one picture and is then reset,
  // as a camera that restarts in the middle of a picture.
  void SetResetMidPicture(bool reset) { resetMidPicture_ = reset; }
  // Cuts each picture packet into the pieces that are sent, with pauseMs between them, as a
  // camera on a slow network sends them; the cutter may change the bytes too, as broken or
  // hostile firmware does. Without one, a packet goes out in one write.
  using PacketCutter = std::function<std::vector<std::string>(uint32_t frameNumber, const std::string& packet)>;
  void SetPacketCutter(PacketCutter cutter, DWORD pauseMs);
  // While set, the camera reads nothing the module writes on video connections (talk sound),
  // as one whose buffers are full: the module's writes there come to a halt.
  void SetIgnoreVideoWrites(bool ignore) { ignoreWrites_ = ignore; }

  const RequestLog& Log() const { return log_; }
  std::vector<std::string> HttpRequests() const;
  std::vector<std::string> CommandPackets() const;
  std::vector<uint16_t> CommandOps() const;
  int OpenConnections(Channel channel) const;
  int VideoOpens() const { return videoOpens_; }
  uint64_t FramesSent() const { return framesSent_; }

 private:
  wv::WinsockSession winsock_;
  struct Connection {
    SOCKET socket = INVALID_SOCKET;
    Channel channel = Channel::kHttp;
    bool identified = false;
    // Sends are serialised by sendMutex; closing takes it too, so no send uses a closed socket.
    // stateMutex alone guards waking a connection up from another thread.
    std::mutex sendMutex;
    std::mutex stateMutex;
    bool closed = false;
  };
  using ConnectionPtr = std::shared_ptr<Connection>;

  void AcceptLoop();
  void Serve(ConnectionPtr connection, int id);
  void ServeHttp(const ConnectionPtr& connection, int id, std::string buffer);
  void ServeCommand(const ConnectionPtr& connection, int id, std::string buffer);
  void ServeVideo(const ConnectionPtr& connection, int id, std::string buffer);
  // Appends what arrives within waitMs; false when the peer closed, on failure or on stop.
  bool ReadSome(const ConnectionPtr& connection, std::string& buffer, DWORD waitMs);
  // The next sound packet when one is due.
  bool TakeDueAudio(std::string* packet);
  // Logs every whole talk packet at the front of what the module wrote.
  void TakeTalkPackets(int id, std::string& written);
  bool Send(const ConnectionPtr& connection, const std::string& bytes);
  // True when the request was a stream route's (its handler has served the connection).
  bool ServeStream(const ConnectionPtr& connection, int id, const std::string& request, std::string rest);
  static void Wake(const ConnectionPtr& connection);
  void ReapThreads();

  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<DWORD> nextReplyDelayMs_{0};
  std::atomic<bool> resetMidPicture_{false};
  std::atomic<bool> ignoreWrites_{false};
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  CameraSettings settings_;
  int framesPerSecond_ = 25;
  std::shared_ptr<const std::vector<std::string>> frames_;
  PacketCutter cutter_;
  DWORD cutPauseMs_ = 0;
  std::map<int, ConnectionPtr> connections_;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::list<Worker> workers_;
  int nextId_ = 1;

  CgiResponder cgi_;
  std::map<std::string, StreamHandler> streams_;
  RequestLog log_;
  std::atomic<int> videoOpens_{0};
  std::atomic<uint64_t> framesSent_{0};

  PacedPackets audio_{40, 4};  // a packet every 40 ms, stamps in units of 10 ms
  std::atomic<size_t> audioSent_{0};
};

}  // namespace fakes
