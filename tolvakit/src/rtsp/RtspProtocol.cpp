/*
 * Runs the client side of an RTSP session whose commands and media share one byte stream.
 * StartSession sends OPTIONS, and each matched reply then triggers the next step in ProcessPair,
 * up to PLAY. Incoming bytes enter through Receive, or through ReceiveSpace followed by Received,
 * and Parse cuts them into '$' packets and texts. Replies are paired with queued requests by CSeq,
 * while video packets are assembled in m_videoInbox before they reach the sink. Sink callbacks may
 * restart the session, so generation_ changes on each start and error, and code that calls out
 * compares it before touching shared state again.
 */
#include "RtspProtocol.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "DecimalText.h"
#include "LogSink.h"
#include "RtspText.h"

namespace tolvakit {

namespace {

// Ends with its own line break, so the request formats place it directly before the next header or
// the closing blank line.
constexpr char kUserAgent[] = "User-Agent: Steward 1.0\r\n";
constexpr int32_t kRtpHeader = 12;

// The reads of the handshake, in the order the camera expects them; "cmd=action" comes last,
// its reply is what makes the session work.
const char* const kInitialReads[] = {"cmd=lightmode\r\n", "cmd=videomirror\r\n", "cmd=videocolor\r\n",
                                     "cmd=videomask\r\n", "cmd=fps\r\n",         "cmd=ptzspeed\r\n",
                                     "cmd=irled\r\n",     "cmd=ptzpreset\r\n",   "cmd=ptzstatus\r\n",
                                     "cmd=action\r\n"};

uint32_t BigEndian32(const uint8_t* p) {
  // The cast keeps the top byte out of signed arithmetic, where a value from 0x80 up would not fit
  // after a shift by 24.
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace

// GetTickCount wraps to zero after about 49.7 days, so times taken from it should be compared by
// unsigned difference, not by order.
uint32_t CRtspProtocol::TickCountMs() { return GetTickCount(); }

CRtspProtocol::CRtspProtocol(MediaClock clock) : clock_(std::move(clock)) {}

void CRtspProtocol::SetParams(const RtspConnectParams& params) {
  params_ = params;
  // The match includes the line break, so the option counts only as a completed line. When it is
  // set, the handshake still does its SETUPs but ProcessPair sends no PLAY.
  streamEnabled_ = params_.extra.find("bDisableStream=1\r\n") == std::string::npos;
}

int CRtspProtocol::Error() {
  // Raised before the sink is told, so a Parse further up the stack stops using the inbox even if
  // the callback starts a new session.
  ++generation_;
  TK_LOG(kLogFailure, "CRtspProtocol::OnError()");
  if (sink_) sink_->OnProtocolError();
  return -1;
}

int CRtspProtocol::StartSession() {
  // Comes first so that a Parse pass which led here through a callback sees that the inbox is no
  // longer its own.
  ++generation_;
  cseq_ = 0;
  lastReceive_ = 0;
  requests_.clear();
  posts_.clear();
  board_.Reset();
  jpeg_.Reset();
  h264_.Reset();
  unexpectedPackets_.Reset();
  unknownEncoding_.Reset();
  inbox_.Reset(0);
  m_videoInbox.Reset(0);
  // Must follow the board's reset, or the copies would keep the last session's tracks present and
  // accept packets for them.
  RefreshTracks();
  // Silence is counted from the start of the session, so HasNotHeardFor does not report a timeout
  // before the camera could answer.
  lastReceive_ = clock_();
  // The buffer is sized once and then reused by later sessions, which only empty it.
  if (m_videoInbox.Capacity() == 0 && m_videoInbox.SetBufferSize(kVideoInboxSize, kInboxCeiling) != 0) return Error();
  // Formats pass cseq_ + 1 because Write advances the counter afterwards. The first request of a
  // session therefore carries CSeq 1.
  return SendRequest(true, "OPTIONS rtsp://%s:%d/%s RTSP/1.0\r\nCSeq: %d\r\n%sPrivate: NOTIFY,\r\n\r\n",
                     params_.host.c_str(), params_.port, params_.path.c_str(), cseq_ + 1, kUserAgent);
}

bool CRtspProtocol::HasNotHeardFor(uint32_t seconds) const {
  // The silence must be strictly longer: with 5 seconds, exactly 5000 ms is still accepted. A
  // value above 4294967 would wrap the product.
  return clock_() - lastReceive_ > seconds * 1000u;
}

int CRtspProtocol::SendRequest(bool queued, const char* format, ...) {
  char text[kRequestLimit];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length the whole text needs, so a result at or above the buffer size
  // means it was cut. Such a request is not sent and uses up no CSeq.
  if (length < 0 || length >= static_cast<int>(sizeof text)) {
    TK_LOG(kLogFailure, "rtsp request too long,len=%d,limit=%d", length, kRequestLimit - 1);
    return -1;
  }
  return Write(text, length, queued);
}

int CRtspProtocol::Write(const char* text, int32_t length, bool queued) {
  // The number is used up even if the write fails, so it must match the cseq_ + 1 already printed
  // into the text.
  ++cseq_;
  TK_LOG(kLogTrace, "C=>S(%s)", text);
  if (queued) {
    if (requests_.size() >= kQueueWarning)
      TK_LOG(kLogFailure, "CRtspProtocol::AddRtspRequest list count=%d too big", static_cast<int>(requests_.size()));
    // Queued before the write, so the request can be found even if its reply is handled while the
    // sink is still writing. A failed write leaves it queued.
    requests_.emplace_back(text);
  }
  if (!sink_) return -1;
  return sink_->WriteRtspData(text, length) == length ? length : -1;
}

// The text is the whole body and brings its own line breaks. Returns the length of the full
// request, or -1.
int CRtspProtocol::SendCommand(const char* text) {
  if (!text) return -1;
  return SendRequest(true,
                     "SET_PARAMETER RTSP/1.0\r\nCSeq: %d\r\n%sContent-Length: %d\r\nContent-Type: "
                     "text/parameters\r\n\r\n%s",
                     cseq_ + 1, kUserAgent, static_cast<int>(std::strlen(text)), text);
}

int CRtspProtocol::GetCommand(const char* text) {
  if (!text) return -1;
  return SendRequest(true,
                     "GET_PARAMETER RTSP/1.0\r\nCSeq: %d\r\n%sContent-Length: %d\r\nContent-Type: "
                     "text/parameters\r\n\r\n%s",
                     cseq_ + 1, kUserAgent, static_cast<int>(std::strlen(text)), text);
}

// Its reply may be missing: HandleReply skips an unanswered ANNOUNCE, where another unanswered
// request would end the session.
int CRtspProtocol::KeepAlive() {
  return SendRequest(true, "ANNOUNCE rtsp://%s:%d/%s RTSP/1.0\r\nCSeq: %d\r\n%s\r\n", params_.host.c_str(),
                     params_.port, params_.path.c_str(), cseq_ + 1, kUserAgent);
}

int CRtspProtocol::SendDescribe() {
  return SendRequest(true, "DESCRIBE rtsp://%s:%s@%s:%d/%s RTSP/1.0\r\nCSeq: %d\r\n%s\r\n", params_.user.c_str(),
                     params_.password.c_str(), params_.host.c_str(), params_.port, params_.path.c_str(), cseq_ + 1,
                     kUserAgent);
}

// The control name closes the URL. ProcessPair looks for that ending to recognise the audio SETUP,
// so a change to this format must be made there too.
int CRtspProtocol::SendSetup(const std::string& control, const char* channels) {
  return SendRequest(true,
                     "SETUP rtsp://%s:%s@%s:%d/%s/%s RTSP/1.0\r\nCSeq: %d\r\nTransport: "
                     "RTP/AVP/TCP;unicast;interleaved=%s\r\n%s\r\n",
                     params_.user.c_str(), params_.password.c_str(), params_.host.c_str(), params_.port,
                     params_.path.c_str(), control.c_str(), cseq_ + 1, channels, kUserAgent);
}

int CRtspProtocol::SendPlay() {
  return SendRequest(true, "PLAY rtsp://%s:%s@%s:%d/%s RTSP/1.0\r\nCSeq: %d\r\nRange: npt=0.000-\r\n%s\r\n",
                     params_.user.c_str(), params_.password.c_str(), params_.host.c_str(), params_.port,
                     params_.path.c_str(), cseq_ + 1, kUserAgent);
}

int CRtspProtocol::SendTalkAudio(const uint8_t* mulaw, int32_t count) {
  if (!mulaw || count <= 0) return -1;
  // The 16 bytes are the 4-byte '$' prefix and the 12-byte RTP header in front of the audio.
  if (count + 16 > kTalkPacketLimit) {
    TK_LOG(kLogFailure, "talk audio buf too small,cbAudio=%d,buf size=%d", count, kTalkPacketLimit);
    return -1;
  }
  uint8_t packet[kTalkPacketLimit] = {};
  // The prefix states the length without its own 4 bytes: 160 bytes of audio give 172, sent as 00
  // AC, and 176 bytes are written.
  const int32_t length = count + kRtpHeader;
  packet[0] = '$';
  packet[1] = 0;
  packet[2] = static_cast<uint8_t>(length >> 8);
  packet[3] = static_cast<uint8_t>(length);
  std::memcpy(packet + 4 + kRtpHeader, mulaw, static_cast<size_t>(count));
  if (!sink_) return -1;
  return sink_->WriteRtspData(packet, length + 4) == length + 4 ? 0 : -1;
}

int CRtspProtocol::UploadFile(const char* name, const uint8_t* data, int32_t length) {
  if (!name || !*name || !data || length <= 0) {
    TK_LOG(kLogFailure, "invalid param");
    return -1;
  }
  if (length > kUploadLimit) {
    TK_LOG(kLogFailure, "fail UploadFile,cbData=%d too big", length);
    return -1;
  }
  // A line break in the name would end the header early and smuggle lines into the request.
  if (std::strpbrk(name, "\r\n")) {
    TK_LOG(kLogFailure, "invalid param");
    return -1;
  }
  // The right is known only from the action reply, so an upload before that reply is refused as
  // well.
  if (!board_.HasRight("videocfg")) {
    TK_LOG(kLogFailure, "no auth");
    return -1;
  }
  char header[kPostHeaderLimit];
  const int headerLength = std::snprintf(header, sizeof header,
                                         "POST rtsp://%s:%d/%s RTSP/1.0\r\nCSeq: %d\r\n%sContent-Length: %d\r\n"
                                         "FileName: %s\r\n\r\n",
                                         params_.host.c_str(), params_.port, params_.path.c_str(), cseq_ + 1,
                                         kUserAgent, length, name);
  if (headerLength < 0 || headerLength >= static_cast<int>(sizeof header)) {
    TK_LOG(kLogFailure, "rtsp request too long,len=%d,limit=%d", headerLength, kPostHeaderLimit - 1);
    return -1;
  }
  // Not queued, because HandleReply recognises upload replies through posts_. The file data must
  // follow this header directly, with no other write in between.
  if (Write(header, headerLength, false) < 0) return -1;
  // Write has advanced cseq_, so it now equals the number printed in the header.
  posts_.push_back(cseq_);
  // Keeps the 16 newest numbers, so uploads that get no reply cannot make the list grow without
  // limit.
  if (posts_.size() > 16) posts_.erase(posts_.begin());
  if (!sink_ || sink_->WriteRtspData(data, length) != length) return -1;
  return 0;
}

// A count of zero adds nothing but still parses. With an empty inbox that ends in Error.
int CRtspProtocol::Receive(const uint8_t* bytes, int32_t count) {
  if (count > 0 && inbox_.Write(bytes, count) != count) {
    TK_LOG(kLogBroken, "rtsp inbox full,len=%d,received=%d", inbox_.Length(), count);
    return Error();
  }
  return Parse(clock_());
}

// Lets the caller read straight into the inbox and then report the bytes through Received. If the
// wanted size is refused, it asks for what is left up to the largest size; nullptr means there is
// no room.
uint8_t* CRtspProtocol::ReceiveSpace(int32_t wanted, int32_t* room) {
  *room = inbox_.Reserve(wanted);
  if (*room == 0) *room = inbox_.Reserve(inbox_.Largest() - inbox_.Length());
  return *room > 0 ? inbox_.FreeStart() : nullptr;
}

int CRtspProtocol::Received(int32_t count) {
  // The bytes already lie at the pointer from ReceiveSpace, and this call only counts them in. The
  // count must not exceed the room given there.
  if (count <= 0 || inbox_.WriteNull(count) != 0) {
    TK_LOG(kLogBroken, "rtsp inbox full,len=%d,received=%d", inbox_.Length(), count);
    return Error();
  }
  return Parse(clock_());
}

int CRtspProtocol::Parse(uint32_t nowMs) {
  if (inbox_.Length() == 0) return Error();
  const uint32_t generation = generation_;
  int32_t offset = 0;
  while (offset < inbox_.Length()) {
    const uint8_t* data = inbox_.Data() + offset;
    const int32_t available = inbox_.Length() - offset;
    int32_t used = 0;
    const Parsed parsed =
        data[0] == '$' ? TakePacket(data, available, &used, nowMs) : TakeText(data, available, &used, nowMs);
    // A handler's callback may have ended the session or started a new one: the inbox is
    // then no longer this pass's.
    if (generation_ != generation) return parsed == Parsed::kBroken ? -1 : 0;
    if (parsed == Parsed::kBroken) return Error();
    if (parsed == Parsed::kWaiting) break;
    offset += used;
  }
  // Removed once after the loop, not per message. With 300 bytes holding a 180-byte packet, a
  // 100-byte reply and 20 bytes of a third item, offset is 280 and the 20 bytes wait for the next
  // read.
  inbox_.Remove(offset);
  return 0;
}

CRtspProtocol::Parsed CRtspProtocol::TakePacket(const uint8_t* data, int32_t available, int32_t* used,
                                                uint32_t nowMs) {
  if (available < 4) return Parsed::kWaiting;
  // The length is big-endian and leaves out the 4-byte prefix: 05 DC means 1500 bytes, so 1504 are
  // used.
  const int32_t length = (data[2] << 8) | data[3];
  if (available < length + 4) return Parsed::kWaiting;
  *used = length + 4;
  // Only a whole packet counts as a sign of life; a partial one leaves the silence timer running.
  lastReceive_ = nowMs;
  return HandlePacket(data[1], data + 4, length, nowMs) == 0 ? Parsed::kWhole : Parsed::kBroken;
}

CRtspProtocol::Parsed CRtspProtocol::TakeText(const uint8_t* data, int32_t available, int32_t* used,
                                              uint32_t nowMs) {
  const char* text = reinterpret_cast<const char*>(data);
  const char* blank = FindBytes(text, static_cast<size_t>(available), "\r\n\r\n", 4);
  if (!blank) return Parsed::kWaiting;
  const int32_t headLength = static_cast<int32_t>(blank - text) + 4;
  int32_t bodyLength = 0;
  // The leading line break in the pattern ties the match to the start of a header line, so a
  // longer name with the same ending does not count. The range stops after the last header's line
  // break.
  const char* field = FindBytesNoCase(text, static_cast<size_t>(headLength - 2), "\r\nContent-Length:", 17);
  if (field && FindBytes(field + 17, static_cast<size_t>(blank + 2 - (field + 17)), "\r\n", 2)) {
    const std::string value(field + 17, blank + 2 - (field + 17));
    bodyLength = ReadDecimalPrefix(value.c_str(), nullptr);
    // Subtracting the head from the ceiling avoids a sum that could overflow. A longer message
    // could not be gathered in the inbox, so waiting for it would not end.
    if (bodyLength < 0 || bodyLength > kInboxCeiling - headLength) {
      TK_LOG(kLogFailure, "rtsp content length out of range,len=%d", bodyLength);
      return Parsed::kBroken;
    }
  }
  if (available < headLength + bodyLength) return Parsed::kWaiting;
  *used = headLength + bodyLength;
  lastReceive_ = nowMs;
  // The handlers get their own copy, because a callback may restart the session and empty the
  // inbox while they still use the text.
  const std::string message(text, static_cast<size_t>(headLength + bodyLength));
  // A reply begins with the protocol version. Other texts are messages the camera sent by itself
  // and are not matched to the queue.
  const int result = message.compare(0, 8, "RTSP/1.0") == 0 ? HandleReply(message) : HandleMessage(message);
  return result == 0 ? Parsed::kWhole : Parsed::kBroken;
}

int CRtspProtocol::HandleMessage(const std::string& text) {
  TK_LOG(kLogTrace, "S=>C(%s)", text.c_str());
  board_.Message(text.c_str());
  RefreshTracks();
  // Told last, so the sink finds the board and the tracks already updated by this message. The
  // board's own result does not end the session.
  if (sink_) sink_->OnRtspMessage(text.c_str());
  return 0;
}

int CRtspProtocol::HandleReply(const std::string& reply) {
  TK_LOG(kLogTrace, "S=>C(%s)", reply.c_str());
  const int cseq = RtspCSeqOf(reply.c_str());
  auto post = std::find(posts_.begin(), posts_.end(), cseq);
  if (post != posts_.end()) {
    // An upload is never queued: its reply answers nothing the queue waits for.
    posts_.erase(post);
    return 0;
  }
  // Replies are expected in request order. With ANNOUNCE 4 and GET_PARAMETER 5 queued, a reply to
  // 5 discards 4 and completes 5. A gap at another method returns -1 and ends the session.
  while (!requests_.empty()) {
    const CRefText request = requests_.front();
    requests_.pop_front();
    if (request.IsEmpty()) {
      TK_LOG(kLogBroken, "null ps");
      return -1;
    }
    const int requestCSeq = RtspCSeqOf(request.Text());
    if (requestCSeq == cseq) {
      const uint32_t generation = generation_;
      const int result = ProcessPair(request.Text(), reply.c_str());
      // After a restart inside ProcessPair this pair belongs to the old session, so the sink is
      // not told of it.
      if (result != 0 || generation != generation_) return result;
      if (sink_) sink_->OnRtspResponse(request.Text(), reply.c_str());
      return 0;
    }
    if (RtspMethodOf(request.Text()) == kRtspAnnounce) {
      TK_LOG(kLogFailure, "skip unmatch ANNOUNCE ack for old firmware bug");
      continue;
    }
    TK_LOG(kLogBroken, "CSeq unmatch,reqCSeq=%d,ackCSeq=%d", requestCSeq, cseq);
    return -1;
  }
  // A reply that finds no request left is ignored.
  return 0;
}

int CRtspProtocol::ProcessPair(const char* request, const char* reply) {
  if (!request || !reply) {
    TK_LOG(kLogFailure, "bad string,request=[%s],ack=[%s]", request ? request : "", reply ? reply : "");
    return 0;
  }
  // The board must take the reply first: the steps below use the streams and tracks it has just
  // read from it.
  board_.Response(request, reply);
  RefreshTracks();
  switch (RtspMethodOf(request)) {
    case kRtspOptions:
      // A refused OPTIONS stops the handshake without an error, unlike a refused DESCRIBE, which
      // ends the session.
      if (!RtspStatusIs200(reply)) return 0;
      // The chosen path replaces the configured one, so DESCRIBE and the requests after it address
      // a stream the camera listed, if it listed one.
      params_.path = board_.SelectStream(params_.path);
      board_.SetStreamPath(params_.path);
      SendDescribe();
      return 0;
    case kRtspDescribe:
      if (!std::strstr(reply, "200 OK")) {
        TK_LOG(kLogFailure, "describe ack fail,ack=[%s]", reply);
        return -1;
      }
      // These requests go out together without waiting for replies, and the queue keeps their
      // order for matching. Channels 0 and 2 are the ones HandlePacket accepts.
      SendSetup(video_.control, "0-1");
      if (audio_.present) SendSetup(audio_.control, "2-3");
      SendCommand("cmd=notify\r\n");
      for (const char* read : kInitialReads) GetCommand(read);
      return 0;
    case kRtspSetup: {
      if (!RtspStatusIs200(reply) || !streamEnabled_) return 0;
      const std::string audioUrlEnd = "/" + audio_.control + " RTSP/1.0\r\n";
      // PLAY waits for the last SETUP. With audio control "track2", only the reply to a request
      // containing "/track2 RTSP/1.0" starts it; without audio the video's reply does.
      if (!audio_.present || std::strstr(request, audioUrlEnd.c_str())) SendPlay();
      return 0;
    }
    default:
      return 0;
  }
}

// Packet handling reads these copies instead of taking the board's lock for each packet. They must
// be renewed after a call that can change the board's tracks.
void CRtspProtocol::RefreshTracks() {
  video_ = board_.Video();
  audio_ = board_.Audio();
}

int CRtspProtocol::HandlePacket(int channel, const uint8_t* packet, int32_t length, uint32_t nowMs) {
  // The odd channels of the pairs "0-1" and "2-3" carry control packets, which are not used.
  if (channel != 0 && channel != 2) return 0;
  if (length < kRtpHeader) {
    TK_LOG(kLogFailure, "rtp packet too short,len=%d", length);
    return -1;
  }
  // The second byte holds the marker in its top bit and the type below: 0xE0 means marker set and
  // payload type 96.
  const int payloadType = packet[1] & 0x7F;
  const bool marker = packet[1] & 0x80;
  const uint32_t timestamp = BigEndian32(packet + 4);
  const uint8_t* payload = packet + kRtpHeader;
  const int32_t payloadLength = length - kRtpHeader;
  // Video is tested first, so it wins if both tracks state the same payload type.
  if (video_.present && payloadType == video_.payloadType)
    return HandleVideo(payload, payloadLength, marker, timestamp, nowMs);
  if (audio_.present && payloadType == audio_.payloadType) {
    if (sink_) sink_->OnAudioFrame(2, payload, payloadLength, timestamp);
    return 0;
  }
  // A camera may send a stream of such packets: counted, and told once a second.
  uint32_t count = 0;
  if (unexpectedPackets_.Count(nowMs, &count))
    TK_LOG(kLogFailure, "unknown rtp payload,pt=%d,count=%u", payloadType, count);
  return 0;
}

int CRtspProtocol::HandleVideo(const uint8_t* payload, int32_t length, bool marker, uint32_t timestamp,
                               uint32_t nowMs) {
  AssemblyResult result;
  switch (video_.encoding) {
    case kVideoJpeg:
      result = jpeg_.Add(m_videoInbox, payload, length, marker);
      break;
    case kVideoH264:
      result = h264_.Add(m_videoInbox, payload, length, marker, nowMs);
      break;
    default: {
      uint32_t count = 0;
      if (unknownEncoding_.Count(nowMs, &count)) TK_LOG(kLogFailure, "unknow video encode,count=%u", count);
      result = marker && m_videoInbox.Length() > 0 ? AssemblyResult::kFrame : AssemblyResult::kDropped;
      break;
    }
  }
  // Ends the session by way of Parse. Pending and dropped packets return 0 and simply wait for
  // more data.
  if (result == AssemblyResult::kBroken) return -1;
  // A description without the picture size leaves the board's default: the pictures say it.
  if (result == AssemblyResult::kFrame && video_.encoding == kVideoJpeg &&
      (jpeg_.Width() != video_.width || jpeg_.Height() != video_.height) &&
      board_.TakePictureSize(jpeg_.Width(), jpeg_.Height()))
    RefreshTracks();
  // Comes after the size update, so the sink gets a frame together with the size taken from it.
  // The bytes stay valid only during the call.
  if (result == AssemblyResult::kFrame) {
    const uint32_t generation = generation_;
    if (sink_)
      sink_->OnVideoFrame(video_.encoding, video_.width, video_.height, m_videoInbox.Data(), m_videoInbox.Length(),
                          timestamp);
    // After a restart in the callback the buffer belongs to the new session, which has already
    // emptied it.
    if (generation == generation_) m_videoInbox.Reset(0);
  }
  return 0;
}

}  // namespace tolvakit
