#pragma once
#include <mutex>

#include "CameraLink.h"
#include "HttpStreamPackets.h"

namespace bseries {

// The L-series transport: the live stream (livestream.cgi: JPEG pictures and motion alarms) on
// the video connection, and, while listening, the sound stream (audiostream.cgi) on the second
// connection. Talk packets go out on the live stream's connection; keepalives and the talk
// switch need nothing on the wire.
class CHttpStreamLink : public CHttpCameraLink {
 public:
  CHttpStreamLink();

  // Start: 1 the live stream was asked for; -1 no host or port 0; -3 no connection; -5 the
  // request was not sent.
  int SendKeepAlive() override { return 1; }
  // On: 1 listening (also when already listening); -1 the link is not active or the sound
  // connection failed; -5 the request was not sent. Off: 1; the sound connection stays open
  // until the link stops.
  int SetListen(bool on) override;
  int SetTalk(bool) override { return active_ ? 1 : -1; }
  bool Listening() const { return listening_; }

 private:
  void ResetTransport() override;
  int Connect() override;
  int Reconnect() override;
  void SendStopNotice() override;
  void ClearVideo() override { video_.Clear(); }
  bool AppendVideo(const uint8_t* data, size_t length) override { return video_.Append(data, length); }
  void ParseVideo() override;
  size_t VideoBuffered() const override { return video_.Buffered(); }
  void OnSecondBytes(const uint8_t* data, size_t length) override;
  bool KeepReadingSecond() const override;
  int OpenLiveStream();

  // SetListen from client threads, one at a time.
  std::mutex listenMutex_;
  // Whether the sound reader is ending (it saw the listening mark clear) and the mark itself,
  // decided together so a listen that starts meanwhile never goes without a reader.
  mutable std::mutex readerMutex_;
  mutable bool readerLeaving_ = false;
  std::atomic<bool> listening_{false};

  StreamPacketAssembler video_;
  StreamPacketAssembler sound_;
};

}  // namespace bseries
