#include "BinaryChannelLink.h"

#include "LinkPackets.h"
#include "ModuleClock.h"
#include "SeriesTraits.h"
#include "net/SocketSteps.h"

namespace bseries {

namespace {

// How long the login exchange waits for each of the camera's replies. Five seconds proved too
// short on a busy PC starting a full wall of cameras at once: healthy cameras on loopback
// answered after up to six. A camera that cannot be reached is still refused within the
// two-second reachability test before any of these waits.
constexpr DWORD kReplyWaitMs = 15000;
constexpr DWORD kSwitchReplyWaitMs = 2000;
constexpr uint32_t kAlarmDebounceSeconds = 2;
constexpr uint16_t kStatusRefused = 2;

}  // namespace

CBinaryChannelLink::CBinaryChannelLink() : replyEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CBinaryChannelLink::~CBinaryChannelLink() {
  if (replyEvent_) CloseHandle(replyEvent_);
}

void CBinaryChannelLink::ResetTransport() {
  replyStatus_ = 0;
  ticket_ = 0;
  framePacingMs_ = 35;
  lastPacketTick_ = GetTickCount64();
}

int CBinaryChannelLink::Connect() {
  if (CopyDeviceInfo().seriesLetter != kBinaryChannelLetter) return -10;
  if (!Activate()) return -3;
  phase_ = kConnecting;
  const int result = ConnectCommand();
  if (result <= 0) return result;
  const int video = ConnectVideo();
  if (video <= 0) return video;
  phase_ = kConnected;
  return result;
}

int CBinaryChannelLink::ConnectVideo() {
  const std::vector<uint8_t> request = BuildVideoRequest(ticket_);
  return OpenVideo(request.data(), request.size());
}

int CBinaryChannelLink::ConnectCommand() {
  const int opened = OpenSecond();
  if (opened <= 0) return opened;
  command_.Clear();

  // Cleared before the request goes out, so a quick reply cannot be lost.
  replyStatus_ = 0;
  ResetEvent(replyEvent_);
  if (!SendOnCommand(BuildCommand(kOpLoginStart))) return -5;
  // A reader of a connection closed by a reconnect ends on its own; give it time first.
  WaitWhileRunning(secondThread_);
  StartSecondReader();

  if (!WaitReply(kReplyWaitMs)) return -6;
  const uint16_t first = replyStatus_;
  if (first == kStatusRefused) {
    Raise(kLinkRefused);
    return -7;
  }
  if (first == 0) {
    replyStatus_ = 0;
    ResetEvent(replyEvent_);
    const DeviceInfo info = CopyDeviceInfo();
    if (!SendOnCommand(BuildCredentials(info.account, info.password))) return -5;
    if (!WaitReply(kReplyWaitMs)) return -6;
    if (replyStatus_ != 0) {
      Raise(kLinkCredentialsRefused);
      return -8;
    }
  }
  replyStatus_ = 0;
  ResetEvent(replyEvent_);
  if (!SendOnCommand(BuildSwitchCommand(kOpOpenVideo))) return -5;
  if (!WaitReply(kReplyWaitMs)) return -6;
  if (replyStatus_ != 0) {
    Raise(kLinkRefused);
    return -7;
  }
  return 1;
}

int CBinaryChannelLink::WaitReply(unsigned waitMs) {
  HANDLE events[2] = {replyEvent_, StopEvent()};
  return WaitForMultipleObjects(2, events, FALSE, clock::AnswerWait(waitMs)) == WAIT_OBJECT_0;
}

bool CBinaryChannelLink::SendOnCommand(const std::vector<uint8_t>& packet) {
  return SendOnSecond(packet.data(), packet.size());
}

void CBinaryChannelLink::SendStopNotice() { SendOnCommand(BuildCommand(kOpStop)); }

int CBinaryChannelLink::SendKeepAlive() {
  if (!active_) return -1;
  if (CopyDeviceInfo().seriesLetter != kBinaryChannelLetter) return -2;
  return SendOnCommand(BuildCommand(kOpKeepAlive)) ? 1 : -5;
}

int CBinaryChannelLink::Switch(uint16_t onOp, uint16_t offOp, bool on) {
  if (!active_) return -1;
  replyStatus_ = 0;
  ResetEvent(replyEvent_);
  if (!SendOnCommand(on ? BuildSwitchCommand(onOp) : BuildCommand(offOp))) return -5;
  if (!on) return 1;
  if (!WaitReply(kSwitchReplyWaitMs)) return -6;
  return replyStatus_ == kStatusRefused ? -7 : 1;
}

int CBinaryChannelLink::SetListen(bool on) { return Switch(kOpListenOn, kOpListenOff, on); }

int CBinaryChannelLink::SetTalk(bool on) { return Switch(kOpTalkOn, kOpTalkOff, on); }

void CBinaryChannelLink::OnSecondBytes(const uint8_t* data, size_t length) {
  command_.Append(data, length);
  command_.Parse(*this);
}

int CBinaryChannelLink::Reconnect() {
  if (CopyDeviceInfo().seriesLetter != kBinaryChannelLetter) return -10;
  DeviceInfo info;
  if (!BeginReconnect(&info)) return -4;
  int result = wvnet::IsHostReachable(info.resolvedAddress, info.port) == 1 ? 1 : -4;
  if (result > 0) result = ConnectCommand();
  if (result > 0) result = ConnectVideo();
  if (result > 0 && !active_) result = -4;
  if (result <= 0) {
    Raise(kLinkReconnectFailed);
    return result < 0 ? result : -4;
  }
  return 1;
}

void CBinaryChannelLink::OnPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) {
  if (!HasFrameCallback()) return;
  const ULONGLONG now = GetTickCount64();
  const ULONGLONG gap = now - lastPacketTick_;
  lastPacketTick_ = now;
  // Pictures closer together than the pacing are held back: display stays near 28 per second.
  if (gap < framePacingMs_) Sleep(framePacingMs_);
  DeliverPicture(jpeg, length, info);
}

void CBinaryChannelLink::OnAudio(const uint8_t* data, const AudioInfo& info) { DeliverAudio(data, info); }

void CBinaryChannelLink::OnReply(uint16_t op, uint16_t status, uint32_t ticket) {
  replyStatus_ = status;
  if (op == kReplyOpenVideo && status == 0) ticket_ = ticket;
  SetEvent(replyEvent_);
}

void CBinaryChannelLink::OnAlarm(uint8_t kind) {
  if (!linkCallback_ || !videoThread_.Running()) return;
  if (kind < 1 || kind > 3) return;
  const uint32_t second = clock::NowSeconds();
  if (alarmSeen_ && second - lastAlarmSecond_ < kAlarmDebounceSeconds) return;
  alarmSeen_ = true;
  lastAlarmSecond_ = second;
  Raise(kind == 1 ? kLinkAlarmMotion : kind == 2 ? kLinkAlarmInput : kLinkAlarmOther);
}

}  // namespace bseries
