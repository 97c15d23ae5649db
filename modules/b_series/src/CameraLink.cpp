/*
 * Keeps two socket connections to a camera, one for commands and one for video, and hands
 * pictures, audio, alarms and link codes to callbacks. Start connects the command side first,
 * because its login exchange yields the ticket that the video request carries. One thread reads
 * each connection, and a third, short-lived one reconnects after the video reader fails. Socket
 * slots with generation counters let these threads replace a socket while another is reading it,
 * and a gate mutex keeps callbacks from running once Stop has closed the gate.
 */
#include "CameraLink.h"

#include "DeviceResolver.h"
#include "HostReachability.h"
#include "LinkPackets.h"
#include "ModuleClock.h"
#include "SeriesTraits.h"
#include "SocketIo.h"

namespace bseries {

namespace {

constexpr uint16_t kVideoBudgetFirst = 36000;
constexpr uint16_t kCommandBudgetFirst = 36021;
constexpr uint16_t kBudgetLast = 46000;
constexpr long kConnectWaitMs = 5000;

constexpr DWORD kReplyWaitMs = 5000;
constexpr DWORD kSwitchReplyWaitMs = 2000;
constexpr DWORD kVideoWaitMs = 5000;
constexpr DWORD kVideoWaitReconnectingMs = 2000;
constexpr DWORD kCommandWaitMs = 20000;
constexpr DWORD kClosedSocketPauseMs = 100;
constexpr DWORD kFailedReadPauseMs = 100;
constexpr DWORD kAfterReconnectStartMs = 50;
constexpr ULONGLONG kRedrawSpacingMs = 100;
constexpr uint32_t kVideoReportSpacingSeconds = 2;
constexpr int kMostVideoReports = 3;
constexpr uint32_t kAlarmDebounceSeconds = 2;
constexpr unsigned kFailedReadsPerPacingStep = 5;
// Threads notice a stop within one slice of their waits; longer slices cost idle wake-ups.
constexpr DWORD kWaitSliceMs = 200;
constexpr DWORD kThreadEndWaitMs = 10000;

// Switch fails on this status alone, while the credentials and open-video steps of ConnectCommand
// fail on any status but 0.
constexpr uint16_t kStatusRefused = 2;

// The exchange gives the old socket to one caller only, so two threads cannot close it twice. The
// new generation tells a ReadWithin still holding the old handle to give up, even if the system
// reuses the handle's value.
void CloseSocketOf(std::atomic<SOCKET>& slot, std::atomic<uint32_t>& generation) {
  SOCKET old = slot.exchange(INVALID_SOCKET);
  ++generation;
  ShutAndClose(old);
}

}  // namespace

void CHttpCameraLinkBase::SetDeviceInfo(const DeviceInfo& info) {
  std::lock_guard<std::mutex> hold(infoMutex_);
  info_ = info;
}

// Callers work on a snapshot, so infoMutex_ is not held during slow network calls.
DeviceInfo CHttpCameraLinkBase::CopyDeviceInfo() const {
  std::lock_guard<std::mutex> hold(infoMutex_);
  return info_;
}

void CHttpCameraLinkBase::SetLinkCodeCallback(LinkCodeCallback callback, void* user) {
  linkCallback_ = callback;
  linkUser_ = user;
}

// Both events are manual-reset: a stop wakes all waiting threads and stays set until the next
// Start. The buffer sizes must match the capacities that RunVideo and RunCommand pass to
// ReadWithin.
CHttpCameraLink::CHttpCameraLink()
    : replyEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      stopEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      videoRead_(new uint8_t[8192]),
      commandRead_(new uint8_t[1024]) {}

CHttpCameraLink::~CHttpCameraLink() {
  // Threads hold a reference to the link, so none runs any more when this runs; the sockets
  // may still be open when the owner never stopped the link.
  active_ = false;
  CloseSocketOf(videoSocket_, videoGeneration_);
  CloseSocketOf(commandSocket_, commandGeneration_);
  if (replyEvent_) CloseHandle(replyEvent_);
  if (stopEvent_) CloseHandle(stopEvent_);
}

void CHttpCameraLink::SetFrameCallbacks(FrameCallback frame, AudioCallback audio, void* user) {
  frameCallback_ = frame;
  audioCallback_ = audio;
  frameUser_ = user;
}

// Returns 1 when both connections are up, otherwise a negative code. A failed Connect leaves
// active_ set, so the next Start goes through Stop first.
int CHttpCameraLink::Start() {
  const DeviceInfo info = CopyDeviceInfo();
  if (!info.host[0] || info.port == 0) return -1;
  if (active_) Stop();
  phase_ = kConnected;
  CloseSocketOf(videoSocket_, videoGeneration_);
  CloseSocketOf(commandSocket_, commandGeneration_);
  replyStatus_ = 0;
  ticket_ = 0;
  framePacingMs_ = 35;
  lastPacketTick_ = GetTickCount64();
  // Stop leaves this event set; without the reset WaitReply and WaitStop would not wait in the new
  // run.
  ResetEvent(stopEvent_);
  {
    std::lock_guard<std::recursive_mutex> hold(gateMutex_);
    gateOpen_ = true;
  }
  if (info.seriesLetter != kBinaryChannelLetter) return -10;
  return Connect();
}

// The stop command goes out first, while the command socket is still open. Then the flag and the
// event end the waits, the gate shuts out callbacks, and closing the sockets fails any read in
// progress. The reconnect thread is joined first because it can start the other two.
void CHttpCameraLink::Stop() {
  const DeviceInfo info = CopyDeviceInfo();
  if (info.host[0] && info.port != 0) SendOnCommand(BuildCommand(kOpStop));
  phase_ = kStopped;
  active_ = false;
  SetEvent(stopEvent_);
  {
    // Waits for a callback in progress; none starts after this.
    std::lock_guard<std::recursive_mutex> hold(gateMutex_);
    gateOpen_ = false;
  }
  CloseSocketOf(videoSocket_, videoGeneration_);
  CloseSocketOf(commandSocket_, commandGeneration_);
  reconnectThread_.Join(kThreadEndWaitMs);
  videoThread_.Join(kThreadEndWaitMs);
  commandThread_.Join(kThreadEndWaitMs);
}

int CHttpCameraLink::Connect() {
  active_ = true;
  phase_ = kConnecting;
  const int result = ConnectCommand();
  if (result <= 0) return result;
  const int video = ConnectVideo();
  if (video <= 0) return video;
  phase_ = kConnected;
  return result;
}

int CHttpCameraLink::ConnectVideo() {
  const DeviceInfo info = CopyDeviceInfo();
  sockaddr_in peer;
  if (!ToSocketAddress(info.resolvedAddress, info.port, &peer)) return -3;
  SOCKET made = MakeReceiveSocketWithin(kVideoBudgetFirst, kBudgetLast);
  if (made == INVALID_SOCKET) return -3;
  // Stop may have run during the wait for the connection, so active_ is checked again before the
  // socket is published.
  if (!ConnectWithin(made, peer, kConnectWaitMs) || !active_) {
    closesocket(made);
    return -3;
  }
  CloseSocketOf(videoSocket_, videoGeneration_);
  videoSocket_ = made;
  const std::vector<uint8_t> request = BuildVideoRequest(ticket_);
  if (!SendAll(made, request.data(), request.size())) return -5;
  auto self = shared_from_this();
  // During a reconnect the old reader is normally still running; it takes the new socket from the
  // slot on its next read.
  videoThread_.StartUnlessRunning([self] { self->RunVideo(); });
  return 1;
}

// Runs the login in up to three exchanges: login start, credentials, open video. With replies 0, 0
// and 0 it returns 1, and OnReply has stored the ticket from the last one. A first reply other
// than 0 or 2 skips the credentials and goes straight to opening the video.
int CHttpCameraLink::ConnectCommand() {
  const DeviceInfo info = CopyDeviceInfo();
  if (IsHostReachable(info.resolvedAddress, info.port) != 1) return -4;
  sockaddr_in peer;
  if (!ToSocketAddress(info.resolvedAddress, info.port, &peer)) return -4;
  SOCKET made = MakeReceiveSocketWithin(kCommandBudgetFirst, kBudgetLast);
  if (made == INVALID_SOCKET) return -4;
  if (!ConnectWithin(made, peer, kConnectWaitMs) || !active_) {
    closesocket(made);
    return -3;
  }
  CloseSocketOf(commandSocket_, commandGeneration_);
  commandSocket_ = made;
  command_.Clear();

  // Cleared before the request goes out, so a quick reply cannot be lost.
  replyStatus_ = 0;
  ResetEvent(replyEvent_);
  if (!SendOnCommand(BuildCommand(kOpLoginStart))) return -5;
  // A reader of a connection closed by a reconnect ends on its own; give it time first.
  WaitWhileRunning(commandThread_);
  auto self = shared_from_this();
  // Replies arrive only through this thread, which sets replyEvent_ by way of OnReply, so it must
  // run before the first WaitReply.
  commandThread_.StartUnlessRunning([self] { self->RunCommand(); });

  if (!WaitReply(kReplyWaitMs)) return -6;
  const uint16_t first = replyStatus_;
  if (first == kStatusRefused) {
    Raise(kLinkRefused);
    return -7;
  }
  if (first == 0) {
    replyStatus_ = 0;
    ResetEvent(replyEvent_);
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

// Returns 1 for a reply and 0 for a time-out or a stop. If both events are set, the lower index
// wins and the reply counts.
int CHttpCameraLink::WaitReply(unsigned waitMs) {
  HANDLE events[2] = {replyEvent_, stopEvent_};
  return WaitForMultipleObjects(2, events, FALSE, clock::AnswerWait(waitMs)) == WAIT_OBJECT_0;
}

// The mutex keeps each packet whole when keep-alives, switches and the login send from different
// threads.
bool CHttpCameraLink::SendOnCommand(const std::vector<uint8_t>& packet) {
  std::lock_guard<std::mutex> hold(sendMutex_);
  const SOCKET socket = commandSocket_;
  return socket != INVALID_SOCKET && SendAll(socket, packet.data(), packet.size());
}

int CHttpCameraLink::SendKeepAlive() {
  if (!active_) return -1;
  if (CopyDeviceInfo().seriesLetter != kBinaryChannelLetter) return -2;
  return SendOnCommand(BuildCommand(kOpKeepAlive)) ? 1 : -5;
}

// Switching off returns once the command is sent; only switching on waits for the camera's answer.
int CHttpCameraLink::Switch(uint16_t onOp, uint16_t offOp, bool on) {
  if (!active_) return -1;
  replyStatus_ = 0;
  ResetEvent(replyEvent_);
  if (!SendOnCommand(on ? BuildSwitchCommand(onOp) : BuildCommand(offOp))) return -5;
  if (!on) return 1;
  if (!WaitReply(kSwitchReplyWaitMs)) return -6;
  return replyStatus_ == kStatusRefused ? -7 : 1;
}

int CHttpCameraLink::SetListen(bool on) { return Switch(kOpListenOn, kOpListenOff, on); }

int CHttpCameraLink::SetTalk(bool on) { return Switch(kOpTalkOn, kOpTalkOff, on); }

int CHttpCameraLink::WriteVideo(const void* data, size_t length) {
  std::lock_guard<std::mutex> hold(sendMutex_);
  const SOCKET socket = videoSocket_;
  return socket != INVALID_SOCKET && SendAll(socket, data, length) ? 1 : -5;
}

// Returns the byte count, 0 when the time ran out on a socket that can still be written to, or -1
// for a failure, a stop or a replaced socket. With 350 ms left it waits 200, then 150, then polls
// once more, checking for a stop or a new generation before each wait.
int CHttpCameraLink::ReadWithin(std::atomic<SOCKET>& slot, std::atomic<uint32_t>& generation, uint8_t* buffer,
                                size_t capacity, DWORD waitMs) {
  // Read before the slot: if the socket is replaced between the two reads, the generation no
  // longer matches and the loop leaves.
  const uint32_t startGeneration = generation;
  const SOCKET socket = slot;
  if (socket == INVALID_SOCKET) {
    // Without this pause a reader would spin while the slot is empty during a reconnect.
    WaitStop(clock::Interval(kClosedSocketPauseMs));
    return -1;
  }
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    if (!active_ || generation != startGeneration) return -1;
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD slice = left < kWaitSliceMs ? left : kWaitSliceMs;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval wait{0, static_cast<long>(slice) * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready < 0) return -1;
    if (ready > 0) {
      const int count = recv(socket, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0);
      // A recv of 0 means the peer closed, so it becomes -1; 0 is kept for a quiet connection.
      return count > 0 ? count : -1;
    }
    if (left == 0) {
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(socket, &writable);
      timeval now0{0, 0};
      return select(0, nullptr, &writable, nullptr, &now0) > 0 ? 0 : -1;
    }
  }
}

bool CHttpCameraLink::WaitStop(DWORD milliseconds) { return WaitForSingleObject(stopEvent_, milliseconds) == WAIT_OBJECT_0; }

// Gives up after 40 waits, or sooner on a stop, so the caller cannot count on the thread having
// ended.
void CHttpCameraLink::WaitWhileRunning(WorkerThread& thread) {
  for (int i = 0; i < 40 && thread.Running() && active_; ++i) WaitStop(clock::Interval(50));
}

// Runs until active_ is cleared and lives on through reconnects. A read that brings nothing,
// whether quiet (0) or failed (-1), counts as a failed read and can start a reconnect.
void CHttpCameraLink::RunVideo() {
  reconnecting_ = false;
  unsigned failedReads = 0;
  int reports = 0;
  uint32_t lastReportSecond = 0;
  ULONGLONG lastRedraw = 0;
  video_.Clear();
  while (active_) {
    const DWORD wait = clock::AnswerWait(reconnecting_ ? kVideoWaitReconnectingMs : kVideoWaitMs);
    const int count = ReadWithin(videoSocket_, videoGeneration_, videoRead_.get(), 8192, wait);
    if (count > 0) {
      if (!video_.Append(videoRead_.get(), static_cast<size_t>(count))) continue;
      const uint32_t second = clock::NowSeconds();
      if (second - lastReportSecond > kVideoReportSpacingSeconds && reports < kMostVideoReports) {
        Raise(kLinkVideoRunning);
        ++reports;
        lastReportSecond = second;
      }
      // Reconnect leaves phase_ at kReconnectingPhase; the first video data sets it back, and from
      // then on RunCommand outlives a failed read.
      phase_ = kConnected;
      video_.Parse(*this);
      continue;
    }
    const ULONGLONG now = GetTickCount64();
    if (reconnecting_ && now - lastRedraw > kRedrawSpacingMs) {
      Raise(kLinkRedraw);
      lastRedraw = now;
    }
    if (!active_) break;
    ++failedReads;
    const unsigned pacing = pacing_;
    // The first failed read starts a reconnect at once. Later attempts wait for the pacing: with
    // pacing_ at 2, the fifteenth failed read starts one, as 15 / 5 = 3 is above 2. A pacing of 0
    // turns reconnecting off.
    if (!reconnectThread_.Running() && pacing != 0 &&
        (!reconnecting_ || failedReads / kFailedReadsPerPacingStep > pacing)) {
      reconnecting_ = true;
      auto self = shared_from_this();
      reconnectThread_.StartUnlessRunning([self] { self->RunReconnect(); });
      WaitStop(clock::Interval(kAfterReconnectStartMs));
      failedReads = 0;
      reports = 0;
    }
    WaitStop(clock::Interval(kFailedReadPauseMs));
  }
}

void CHttpCameraLink::RunCommand() {
  while (active_) {
    const int count = ReadWithin(commandSocket_, commandGeneration_, commandRead_.get(), 1024,
                                 clock::AnswerWait(kCommandWaitMs));
    if (count > 0) {
      command_.Append(commandRead_.get(), static_cast<size_t>(count));
      command_.Parse(*this);
      continue;
    }
    const int phase = phase_;
    // The reader ends in these phases so that ConnectCommand can start a fresh one.
    if (phase == kConnecting || phase == kStopped || phase == kReconnectingPhase) break;
    // Connected: keep reading, without spinning on a connection the camera closed.
    WaitStop(clock::Interval(kFailedReadPauseMs));
  }
}

void CHttpCameraLink::RunReconnect() {
  Raise(kLinkReconnecting);
  const int result = Reconnect();
  if (active_ && linkCallback_ && result >= 0) {
    reconnecting_ = false;
    Raise(kLinkVideoRunning);
  }
}

int CHttpCameraLink::Reconnect() {
  if (CopyDeviceInfo().seriesLetter != kBinaryChannelLetter) return -10;
  // Set before the sockets close, so that the command reader finds this phase after its failed
  // read and ends.
  phase_ = kReconnectingPhase;
  CloseSocketOf(videoSocket_, videoGeneration_);
  WaitWhileRunning(videoThread_);
  CloseSocketOf(commandSocket_, commandGeneration_);
  WaitWhileRunning(commandThread_);
  if (!active_) return -4;

  DeviceInfo info = CopyDeviceInfo();
  ResolveDeviceHost(info.host, info.resolvedAddress, sizeof info.resolvedAddress);
  {
    // Only the address is written back, so a SetDeviceInfo made during the lookup keeps its other
    // fields. ConnectCommand and ConnectVideo then copy the new address from info_.
    std::lock_guard<std::mutex> hold(infoMutex_);
    CopyField(info_.resolvedAddress, info.resolvedAddress);
  }
  int result = IsHostReachable(info.resolvedAddress, info.port) == 1 ? 1 : -4;
  if (result > 0) result = ConnectCommand();
  if (result > 0) result = ConnectVideo();
  // A stop during the connection work turns success into failure.
  if (result > 0 && !active_) result = -4;
  if (result <= 0) {
    Raise(kLinkReconnectFailed);
    return result < 0 ? result : -4;
  }
  return 1;
}

// The gate stays locked during the callback, so Stop waits for it to return. The mutex is
// recursive, so a callback may cause another Raise on its own thread.
void CHttpCameraLink::Raise(uint32_t code) {
  std::lock_guard<std::recursive_mutex> hold(gateMutex_);
  if (gateOpen_ && linkCallback_) linkCallback_(code, linkUser_);
}

void CHttpCameraLink::OnPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) {
  if (!frameCallback_) return;
  const ULONGLONG now = GetTickCount64();
  const ULONGLONG gap = now - lastPacketTick_;
  // Taken before the sleep, so the sleep counts towards the next gap. With a pacing of 35, a
  // picture 20 ms after the last one sleeps 35 ms, and the next then usually passes without a
  // pause. The sleep comes before the gate is locked, so it does not hold up Stop.
  lastPacketTick_ = now;
  // Pictures closer together than the pacing are held back: display stays near 28 per second.
  if (gap < framePacingMs_) Sleep(framePacingMs_);
  std::lock_guard<std::recursive_mutex> hold(gateMutex_);
  if (gateOpen_) frameCallback_(jpeg, length, info, frameUser_);
}

void CHttpCameraLink::OnAudio(const uint8_t* data, const AudioInfo& info) {
  std::lock_guard<std::recursive_mutex> hold(gateMutex_);
  if (gateOpen_ && audioCallback_) audioCallback_(data, info, frameUser_);
}

// Status and ticket are stored before the event is set, because the woken thread reads them right
// away.
void CHttpCameraLink::OnReply(uint16_t op, uint16_t status, uint32_t ticket) {
  replyStatus_ = status;
  if (op == kReplyOpenVideo && status == 0) ticket_ = ticket;
  SetEvent(replyEvent_);
}

// All kinds share one debounce: after an alarm at second 100, one at 101 is dropped and one at 102
// passes. A dropped alarm does not extend the time, and alarmSeen_ lets the first one through
// whatever the clock says.
void CHttpCameraLink::OnAlarm(uint8_t kind) {
  if (!linkCallback_ || !videoThread_.Running()) return;
  if (kind < 1 || kind > 3) return;
  const uint32_t second = clock::NowSeconds();
  if (alarmSeen_ && second - lastAlarmSecond_ < kAlarmDebounceSeconds) return;
  alarmSeen_ = true;
  lastAlarmSecond_ = second;
  Raise(kind == 1 ? kLinkAlarmMotion : kind == 2 ? kLinkAlarmInput : kLinkAlarmOther);
}

}  // namespace bseries
