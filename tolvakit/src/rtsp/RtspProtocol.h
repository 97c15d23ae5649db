#pragma once
// RTSP 1.0 with one camera over one TCP connection, in the camera's dialect: the handshake
// (OPTIONS, DESCRIBE, SETUP of each track over TCP, the "cmd=" subscriptions and reads, PLAY),
// replies matched to requests by CSeq, interleaved RTP packets reassembled into frames, talk
// sound out, a keep-alive and file uploads. The protocol owns no socket: its owner feeds it
// what arrives and sends what it writes.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Board.h"
#include "LineBuffer.h"
#include "MediaClock.h"
#include "NoticeCounter.h"
#include "RefText.h"
#include "RtpFrameAssembly.h"
#include "RtspProtocolSink.h"

namespace tolvakit {

struct RtspConnectParams {
  std::string host;     // as the user gave it: a dotted address or a host name
  std::string address;  // the dotted address connected to
  int32_t port = 0;
  std::string path;     // the stream path in the URLs
  std::string user;
  std::string password;
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  std::string extra;    // "bDisableStream=1\r\n" asks for no media
};

class CRtspProtocol {
 public:
  static constexpr int32_t kRequestLimit = 4096;     // a request with its body, NUL included
  static constexpr int32_t kPostHeaderLimit = 1024;  // the POST's head, NUL included
  static constexpr int32_t kInboxCeiling = 524288;
  static constexpr int32_t kVideoInboxSize = 262144;
  static constexpr int32_t kTalkPacketLimit = 8192;
  static constexpr int32_t kUploadLimit = 65536;
  static constexpr size_t kQueueWarning = 1000;

  // clock: milliseconds since some start (the last-receive tick); tests pass their own.
  explicit CRtspProtocol(MediaClock clock = TickCountMs);
  CRtspProtocol(const CRtspProtocol&) = delete;
  CRtspProtocol& operator=(const CRtspProtocol&) = delete;

  void SetSink(IRtspProtocolSink* sink) { sink_ = sink; }
  void SetParams(const RtspConnectParams& params);
  const RtspConnectParams& Params() const { return params_; }
  void SetAddress(const std::string& address) { params_.address = address; }
  bool StreamEnabled() const { return streamEnabled_; }

  // A new session on a new connection: everything of the last one is dropped, OPTIONS goes out.
  int StartSession();
  // The connection is gone: a parse pass under way stops, and nothing more is matched.
  void EndSession() { ++generation_; }
  // Takes every whole message and packet out of what has arrived: 0, or -1 after a protocol
  // error (reported to the sink).
  int Receive(const uint8_t* bytes, int32_t count);
  // The owner's socket reads straight into the receive inbox, as much as it can take in one
  // read: room for at least `wanted` bytes behind what waits there (*room: how many fit, 0 when
  // the inbox is full), then Received with the count read.
  uint8_t* ReceiveSpace(int32_t wanted, int32_t* room);
  int Received(int32_t count);
  int SendCommand(const char* text);  // SET_PARAMETER with the text as body
  int GetCommand(const char* text);   // GET_PARAMETER with the text as body
  int KeepAlive();                    // ANNOUNCE
  int SendTalkAudio(const uint8_t* mulaw, int32_t count);
  int UploadFile(const char* name, const uint8_t* data, int32_t length);
  bool HasNotHeardFor(uint32_t seconds) const;

  CBoard& Board() { return board_; }
  size_t QueuedRequests() const { return requests_.size(); }
  // Packets of a channel and payload type the session did not ask for.
  uint64_t UnexpectedPackets() const { return unexpectedPackets_.Total(); }

  static uint32_t TickCountMs();

 private:
  enum class Parsed { kWhole, kWaiting, kBroken };

  int Error();
  // Parses what the inbox holds, all of it read at nowMs.
  int Parse(uint32_t nowMs);
  // Formats, logs, queues (unless an upload) and writes one request; a request that does not fit
  // its buffer is refused whole (-1).
  int SendRequest(bool queued, const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 3, 4)));
  int Write(const char* text, int32_t length, bool queued);
  int SendDescribe();
  int SendSetup(const std::string& control, const char* channels);
  int SendPlay();
  Parsed TakePacket(const uint8_t* data, int32_t available, int32_t* used, uint32_t nowMs);
  Parsed TakeText(const uint8_t* data, int32_t available, int32_t* used, uint32_t nowMs);
  int HandlePacket(int channel, const uint8_t* packet, int32_t length, uint32_t nowMs);
  int HandleVideo(const uint8_t* payload, int32_t length, bool marker, uint32_t timestamp, uint32_t nowMs);
  int HandleReply(const std::string& reply);
  int HandleMessage(const std::string& text);
  int ProcessPair(const char* request, const char* reply);
  void RefreshTracks();

  MediaClock clock_;
  IRtspProtocolSink* sink_ = nullptr;
  RtspConnectParams params_;
  bool streamEnabled_ = true;
  CLineBuffer inbox_;
  CLineBuffer m_videoInbox;
  int32_t cseq_ = 0;
  uint32_t lastReceive_ = 0;
  std::deque<CRefText> requests_;
  std::vector<int32_t> posts_;  // CSeqs of uploads: their replies are dropped
  uint32_t generation_ = 0;     // counts sessions and errors: a parse pass stops when it changes
  CBoard board_;
  VideoTrack video_;
  AudioTrack audio_;
  CJpegAssembly jpeg_;
  CH264Assembly h264_;
  CNoticeCounter unexpectedPackets_;
  CNoticeCounter unknownEncoding_;
};

}  // namespace tolvakit
