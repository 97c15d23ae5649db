#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "b_camera/FakeBCamera.h"
#include "b_camera/PacedPackets.h"

namespace fakes {

// An L-series camera on 127.0.0.1. It answers the L cameras' CGI requests (LCameraCgi.h) on the
// B fake's listener, and streams: livestream.cgi sends JPEG pictures (packet type 3) at a set
// rate and motion alarms (type 32) when asked, and keeps the talk packets the module writes on
// that connection; audiostream.cgi sends sound packets and keeps what the module writes there
// (its stop notice). Every request is logged byte for byte.
class FakeLCamera {
 public:
  FakeLCamera();
  ~FakeLCamera();
  FakeLCamera(const FakeLCamera&) = delete;
  FakeLCamera& operator=(const FakeLCamera&) = delete;

  bool Listening() const { return server_.Listening(); }
  unsigned short Port() const { return server_.Port(); }

  CameraSettings Settings() const { return server_.Settings(); }
  void SetSettings(const CameraSettings& settings) { server_.SetSettings(settings); }
  void SetAccount(const std::string& user, const std::string& password) { server_.SetAccount(user, password); }

  void SetFrameRate(int framesPerSecond);
  void SetFrameStyle(const FrameStyle& style);
  // One motion packet on every open live stream, each time.
  void SendMotionAlarm();
  // A packet of a type the module skips, on every open live stream.
  void SendPacket(uint8_t type, const std::string& data);
  // Ends every open live stream from the camera's side.
  void DropStreams() { server_.DropVideo(); }
  void SetSilent(bool silent) { server_.SetSilent(silent); }

  // Sound on the sound stream: one packet every 128 ms (1,024 samples in 512 ADPCM bytes), in
  // order, with time stamps (units of 10 ms) counting up by 13 from firstTimeStamp; with repeat
  // the packets go round for ever.
  void SetAudioPackets(std::vector<std::string> packets, uint16_t firstTimeStamp, bool repeat);
  size_t AudioPacketsSent() const { return audioSent_; }

  std::vector<std::string> HttpRequests() const;
  // The talk packets the module wrote on the live stream, whole.
  std::vector<std::string> TalkPackets() const;
  // The ops of the "MO_O" packets the module wrote on the sound stream.
  std::vector<uint16_t> SoundStreamOps() const;
  // Open live (kVideo) and sound (kSound) streams.
  int OpenStreams(Channel channel) const { return server_.OpenConnections(channel); }
  int LiveStreamOpens() const { return liveOpens_; }
  uint64_t FramesSent() const { return framesSent_; }

 private:
  void ServeLive(const CgiRequest& request, FakeBCamera::StreamConnection& connection);
  void ServeSound(const CgiRequest& request, FakeBCamera::StreamConnection& connection);
  // What the module wrote on a stream, logged packet by packet under channel.
  static void TakeWritten(FakeBCamera::StreamConnection& connection, std::string& written, Channel channel);
  bool TakeDueSound(std::string* packet);
  std::string TakeExtraPacket(uint64_t* seen);

  FakeBCamera server_;
  mutable std::mutex mutex_;
  int framesPerSecond_ = 25;
  std::shared_ptr<const std::vector<std::string>> frames_;
  // Packets for every live stream: each stream sends those it has not sent yet.
  std::vector<std::string> extraPackets_;

  PacedPackets audio_{128, 13};  // a packet every 128 ms, stamps 13 apart
  std::atomic<size_t> audioSent_{0};
  std::atomic<int> liveOpens_{0};
  std::atomic<uint64_t> framesSent_{0};
};

}  // namespace fakes
