/*
 * Keeps a live HTTP stream of pictures and motion alarms running and, while listening, a second
 * one with sound. Connect and Reconnect both open the live stream through OpenLiveStream. Bytes
 * read from either connection go into that stream's packet assembler, whose handler passes whole
 * packets to the callbacks. SetListen and the sound reader share listening_ and readerLeaving_ to
 * settle whether a reader goes on or ends.
 */
#include "HttpStreamLink.h"

#include "CgiRequests.h"
#include "net/SocketSteps.h"

namespace bseries {

namespace {
constexpr size_t kLiveStreamBytes = 1048576;
constexpr size_t kSoundStreamBytes = 8192;
constexpr DWORD kReaderEndWaitMs = 2000;
}  // namespace

CHttpStreamLink::CHttpStreamLink()
    : video_(kLiveStreamBytes, StreamPacketAssembler::WhenFull::kDropRead),
      sound_(kSoundStreamBytes, StreamPacketAssembler::WhenFull::kEmptyFirst) {}

void CHttpStreamLink::ResetTransport() { listening_ = false; }

int CHttpStreamLink::OpenLiveStream() {
  const DeviceInfo info = CopyDeviceInfo();
  const std::string request = LiveStreamRequest(info.account, info.password);
  return OpenVideo(request.data(), request.size());
}

int CHttpStreamLink::Connect() {
  if (!Activate()) return -3;
  phase_ = kConnecting;
  const int result = OpenLiveStream();
  // A failed open leaves the phase at kConnecting.
  if (result <= 0) return result;
  phase_ = kConnected;
  return 1;
}

void CHttpStreamLink::ParseVideo() {
  video_.Parse([this](const uint8_t* header, const uint8_t* data, size_t length) {
    switch (StreamPacketType(header)) {
      case kStreamPicture:
        if (HasFrameCallback()) DeliverPicture(data, length, FrameInfo{});
        break;
      case kStreamMotionAlarm:
        // Every motion packet is an alarm: the L cameras space them out themselves.
        Raise(kLinkAlarmMotion);
        break;
      default:
        break;
    }
  });
}

void CHttpStreamLink::OnSecondBytes(const uint8_t* data, size_t length) {
  sound_.Append(data, length);
  sound_.Parse([this](const uint8_t* header, const uint8_t* packet, size_t packetLength) {
    DeliverAudio(packet, StreamAudioInfo(header, static_cast<uint32_t>(packetLength)));
  });
}

bool CHttpStreamLink::KeepReadingSecond() const {
  std::lock_guard<std::mutex> hold(readerMutex_);
  // The answer and its record are made under one lock: once the reader is told to end, SetListen
  // finds readerLeaving_ true.
  readerLeaving_ = !listening_;
  return listening_;
}

int CHttpStreamLink::SetListen(bool on) {
  std::lock_guard<std::mutex> serial(listenMutex_);
  if (!active_) return -1;
  if (!on) {
    listening_ = false;
    return 1;
  }
  const DeviceInfo info = CopyDeviceInfo();
  const std::string request = AudioStreamRequest(info.account, info.password);
  if (listening_) return 1;

  bool leaving;
  {
    std::lock_guard<std::mutex> hold(readerMutex_);
    // Set before the reader starts, since a reader that finds listening_ false at its check ends.
    listening_ = true;
    leaving = readerLeaving_;
  }
  const int opened = OpenSecond();
  if (opened <= 0) {
    listening_ = false;
    return -1;
  }
  sound_.Clear();
  // A reader that already decided to end is let go first; one still reading serves the new
  // connection.
  if (leaving) secondThread_.Join(kReaderEndWaitMs);
  StartSecondReader();
  if (!SendOnSecond(request.data(), request.size())) {
    listening_ = false;
    return -5;
  }
  return opened;
}

void CHttpStreamLink::SendStopNotice() {
  // Switching listening off leaves the connection open, so the notice depends on the connection
  // and not on listening_.
  if (!SecondOpen()) return;
  const std::vector<uint8_t> notice = BuildStreamStopNotice();
  SendOnSecond(notice.data(), notice.size());
}

// The sound connection is closed with the live stream and is not reopened here: listening ends,
// and a later listen opens it again.
int CHttpStreamLink::Reconnect() {
  DeviceInfo info;
  const bool begun = BeginReconnect(&info);
  // Cleared even when the reconnect could not begin; left true, a later SetListen(true) would
  // return 1 without opening anything.
  listening_ = false;
  if (!begun) return -4;
  int result = wvnet::IsHostReachable(info.resolvedAddress, info.port) == 1 ? 1 : -4;
  if (result > 0) result = OpenLiveStream();
  // A Stop during the open clears active_, so a stream that did open still counts as failed.
  if (result > 0 && !active_) result = -4;
  if (result <= 0) {
    // The code sent is 65554: attempt value 1 in the upper 16 bits (65536) plus 18.
    Raise(kLinkReconnectFailed);
    return result < 0 ? result : -4;
  }
  return 1;
}

}  // namespace bseries
