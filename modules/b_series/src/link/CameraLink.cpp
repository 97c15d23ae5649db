#include "CameraLink.h"

#include "DeviceResolver.h"
#include "ModuleClock.h"
#include "net/SocketSteps.h"

namespace bseries {

namespace {

constexpr long kConnectWaitMs = 5000;

constexpr DWORD kVideoWaitMs = 5000;
constexpr DWORD kVideoWaitReconnectingMs = 2000;
constexpr DWORD kSecondWaitMs = 20000;
constexpr DWORD kClosedSocketPauseMs = 100;
constexpr DWORD kFailedReadPauseMs = 100;
// A read of a connection that is not there fails after the closed-socket pause and is followed
// by the failed-read pause: the pacing counts such reads.
constexpr DWORD kDisconnectedReadMs = kClosedSocketPauseMs + kFailedReadPauseMs;
// How long a reader without a connection sleeps at most while an attempt runs: the attempt's
// end wakes it sooner.
constexpr DWORD kAttemptWatchMs = 5000;
// A camera that sends a picture in pieces (as real cameras and relays do) makes a reader that
// reads again at once take one small piece per read, each a round trip to the system (to the
// Wine server under Wine). After a read that did not fill the buffer and left part of a picture
// waiting, the reader lets the rest gather for a moment (one wait), then takes what came in one
// read; a picture that came whole costs no wait.
constexpr DWORD kGatherMs = 3;
constexpr DWORD kAfterReconnectStartMs = 50;
constexpr ULONGLONG kRedrawSpacingMs = 100;
constexpr uint32_t kVideoReportSpacingSeconds = 2;
constexpr int kMostVideoReports = 3;
constexpr unsigned kFailedReadsPerPacingStep = 5;
// Threads notice a stop within one slice of their waits; longer slices cost idle wake-ups.
constexpr DWORD kWaitSliceMs = 200;
constexpr DWORD kThreadEndWaitMs = 10000;

}  // namespace

void CHttpCameraLinkBase::SetDeviceInfo(const DeviceInfo& info) {
  std::lock_guard<std::mutex> hold(infoMutex_);
  info_ = info;
}

DeviceInfo CHttpCameraLinkBase::CopyDeviceInfo() const {
  std::lock_guard<std::mutex> hold(infoMutex_);
  return info_;
}

void CHttpCameraLinkBase::SetLinkCodeCallback(LinkCodeCallback callback, void* user) {
  linkCallback_ = callback;
  linkUser_ = user;
}

CHttpCameraLink::CHttpCameraLink()
    : stopEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      videoWake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      videoRead_(new uint8_t[kVideoReadBytes]),
      secondRead_(new uint8_t[kSecondReadBytes]) {}

CHttpCameraLink::~CHttpCameraLink() {
  // Threads hold a reference to the link, so none runs any more when this runs; the sockets
  // may still be open when the owner never stopped the link.
  active_ = false;
  videoSocket_.Close();
  secondSocket_.Close();
  if (stopEvent_) CloseHandle(stopEvent_);
  if (videoWake_) CloseHandle(videoWake_);
}

void CHttpCameraLink::SetFrameCallbacks(FrameCallback frame, AudioCallback audio, void* user) {
  frameCallback_ = frame;
  audioCallback_ = audio;
  frameUser_ = user;
}

int CHttpCameraLink::Start() {
  const DeviceInfo info = CopyDeviceInfo();
  if (!info.host[0] || info.port == 0) return -1;
  {
    std::lock_guard<std::mutex> hold(lifeMutex_);
    if (started_ || stopped_) return -3;
    started_ = true;
  }
  phase_ = kConnected;
  ResetTransport();
  {
    // A Stop that came first keeps the gate shut.
    std::lock_guard<RecursiveLock> hold(gateMutex_);
    gateOpen_ = !stopped_;
  }
  return Connect();
}

bool CHttpCameraLink::Activate() {
  std::lock_guard<std::mutex> hold(lifeMutex_);
  if (stopped_) return false;
  active_ = true;
  return true;
}

void CHttpCameraLink::Stop() {
  bool first;
  {
    std::lock_guard<std::mutex> hold(lifeMutex_);
    first = !stopped_;
    stopped_ = true;
  }
  const DeviceInfo info = CopyDeviceInfo();
  if (first && info.host[0] && info.port != 0) SendStopNotice();
  {
    std::lock_guard<std::mutex> hold(lifeMutex_);
    phase_ = kStopped;
    active_ = false;
  }
  SetEvent(stopEvent_);
  {
    // Waits for a callback in progress; none starts after this.
    std::lock_guard<RecursiveLock> hold(gateMutex_);
    gateOpen_ = false;
  }
  videoSocket_.Close();
  secondSocket_.Close();
  reconnectThread_.Join(kThreadEndWaitMs);
  videoThread_.Join(kThreadEndWaitMs);
  secondThread_.Join(kThreadEndWaitMs);
}

LinkSocket::Held CHttpCameraLink::Install(LinkSocket& link, SOCKET made) {
  std::lock_guard<std::mutex> hold(lifeMutex_);
  if (!active_) {
    closesocket(made);
    return nullptr;
  }
  return link.Replace(made);
}

int CHttpCameraLink::OpenVideo(const void* request, size_t length) {
  const DeviceInfo info = CopyDeviceInfo();
  sockaddr_in peer;
  if (!wvnet::ToSocketAddress(info.resolvedAddress, info.port, &peer)) return -3;
  SOCKET made = wvnet::MakeReceiveSocketWithin(kVideoBudgetFirst, kBudgetLast);
  if (made == INVALID_SOCKET) return -3;
  if (!wvnet::ConnectWithin(made, peer, kConnectWaitMs)) {
    closesocket(made);
    return -3;
  }
  const LinkSocket::Held video = Install(videoSocket_, made);
  if (!video) return -3;
  if (!wvnet::SendAll(video->Get(), request, length)) return -5;
  auto self = shared_from_this();
  // A reader that sleeps without a connection reads the new one at once.
  if (!videoThread_.StartUnlessRunning([self] { self->RunVideo(); })) SetEvent(videoWake_);
  return 1;
}

int CHttpCameraLink::OpenSecond() {
  const DeviceInfo info = CopyDeviceInfo();
  if (wvnet::IsHostReachable(info.resolvedAddress, info.port) != 1) return -4;
  sockaddr_in peer;
  if (!wvnet::ToSocketAddress(info.resolvedAddress, info.port, &peer)) return -4;
  SOCKET made = wvnet::MakeReceiveSocketWithin(kSecondBudgetFirst, kBudgetLast);
  if (made == INVALID_SOCKET) return -4;
  if (!wvnet::ConnectWithin(made, peer, kConnectWaitMs)) {
    closesocket(made);
    return -3;
  }
  return Install(secondSocket_, made) ? 1 : -3;
}

void CHttpCameraLink::StartSecondReader() {
  auto self = shared_from_this();
  secondThread_.StartUnlessRunning([self] { self->RunSecond(); });
}

void CHttpCameraLink::CloseSecond() { secondSocket_.Close(); }

bool CHttpCameraLink::SendOnSecond(const void* data, size_t length) {
  std::lock_guard<std::mutex> hold(secondSendMutex_);
  const LinkSocket::Held second = secondSocket_.Take();
  return second && wvnet::SendAll(second->Get(), data, length);
}

int CHttpCameraLink::WriteVideo(const void* data, size_t length) {
  std::lock_guard<std::mutex> hold(videoSendMutex_);
  const LinkSocket::Held video = videoSocket_.Take();
  return video && wvnet::SendAll(video->Get(), data, length) ? 1 : -5;
}

bool CHttpCameraLink::BeginReconnect(DeviceInfo* resolved) {
  phase_ = kReconnectingPhase;
  videoSocket_.Close();
  WaitWhileRunning(videoThread_);
  secondSocket_.Close();
  WaitWhileRunning(secondThread_);
  if (!active_) return false;

  DeviceInfo info = CopyDeviceInfo();
  ResolveDeviceHost(info.host, info.resolvedAddress, sizeof info.resolvedAddress);
  {
    std::lock_guard<std::mutex> hold(infoMutex_);
    CopyField(info_.resolvedAddress, info.resolvedAddress);
  }
  *resolved = info;
  return true;
}

int CHttpCameraLink::ReadWithin(LinkSocket& link, OverlappedRead& read, uint8_t* buffer, size_t capacity,
                                DWORD waitMs) {
  const uint32_t startGeneration = link.Generation();
  // Held for the whole read: the handle cannot be closed and given to another connection.
  const LinkSocket::Held held = link.Take();
  if (!held) {
    WaitStop(clock::Interval(kClosedSocketPauseMs));
    return -1;
  }
  const SOCKET socket = held->Get();
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  if (!active_ || link.Generation() != startGeneration) return -1;
  DWORD count = 0;
  OverlappedRead::Outcome outcome = read.Begin(socket, buffer, capacity, &count);
  for (;;) {
    if (outcome != OverlappedRead::kPending) return outcome == OverlappedRead::kData ? static_cast<int>(count) : -1;
    // A stop or a reconnect also shuts the connection down, which ends the read at once; the
    // slices only bound how late a change that did not is noticed.
    if (!active_ || link.Generation() != startGeneration) {
      read.Finish(&count);
      return -1;
    }
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    if (left == 0) {
      outcome = read.Finish(&count);
      if (outcome != OverlappedRead::kPending) continue;
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(socket, &writable);
      timeval now0{0, 0};
      return select(0, nullptr, &writable, nullptr, &now0) > 0 ? 0 : -1;
    }
    outcome = read.Wait(stopEvent_, left < kWaitSliceMs ? left : kWaitSliceMs, &count);
  }
}

bool CHttpCameraLink::WaitStop(DWORD milliseconds) { return WaitForSingleObject(stopEvent_, milliseconds) == WAIT_OBJECT_0; }

void CHttpCameraLink::WaitWhileRunning(WorkerThread& thread) {
  // One wait for the thread's end (a stop ends the link's threads too), not a poll every 50 ms.
  if (thread.Running() && active_) thread.Join(clock::Interval(40 * 50));
}

unsigned CHttpCameraLink::SleepDisconnected(unsigned failedReads, unsigned pacing) {
  // Nothing can be read until an attempt brings a connection back. Instead of failing a read
  // five times a second, the reader sleeps until the pacing lets the next attempt start (or, while
  // one runs, until it ends) and counts the reads it would have failed meanwhile.
  const DWORD readMs = clock::Interval(kDisconnectedReadMs);
  const ULONGLONG start = GetTickCount64();
  if (reconnectThread_.Running()) {
    // Its end (also at a stop) is waited for, not polled.
    reconnectThread_.Join(clock::Interval(kAttemptWatchMs));
  } else {
    const unsigned due = (pacing + 1) * kFailedReadsPerPacingStep;
    const HANDLE wakes[2] = {stopEvent_, videoWake_};
    WaitForMultipleObjects(2, wakes, FALSE, failedReads < due ? (due - failedReads) * readMs : readMs);
  }
  const ULONGLONG slept = GetTickCount64() - start;
  return static_cast<unsigned>(slept / readMs);
}

void CHttpCameraLink::RunVideo() {
  reconnecting_ = false;
  unsigned failedReads = 0;
  int reports = 0;
  uint32_t lastReportSecond = 0;
  ULONGLONG lastRedraw = 0;
  ClearVideo();
  OverlappedRead read;
  while (active_) {
    const DWORD wait = clock::AnswerWait(reconnecting_ ? kVideoWaitReconnectingMs : kVideoWaitMs);
    const int count = ReadWithin(videoSocket_, read, videoRead_.get(), kVideoReadBytes, wait);
    if (count > 0) {
      if (!AppendVideo(videoRead_.get(), static_cast<size_t>(count))) continue;
      const uint32_t second = clock::NowSeconds();
      if (second - lastReportSecond > kVideoReportSpacingSeconds && reports < kMostVideoReports) {
        Raise(kLinkVideoRunning);
        ++reports;
        lastReportSecond = second;
      }
      phase_ = kConnected;
      ParseVideo();
      if (static_cast<size_t>(count) < kVideoReadBytes && VideoBuffered() > 0) WaitStop(kGatherMs);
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
    if (!reconnectThread_.Running() && pacing != 0 &&
        (!reconnecting_ || failedReads / kFailedReadsPerPacingStep > pacing)) {
      reconnecting_ = true;
      auto self = shared_from_this();
      reconnectThread_.StartUnlessRunning([self] { self->RunReconnect(); });
      WaitStop(clock::Interval(kAfterReconnectStartMs));
      failedReads = 0;
      reports = 0;
    }
    if (reconnecting_ && !videoSocket_.IsOpen()) {
      failedReads += SleepDisconnected(failedReads, pacing);
      continue;
    }
    WaitStop(clock::Interval(kFailedReadPauseMs));
  }
}

void CHttpCameraLink::RunSecond() {
  OverlappedRead read;
  while (active_ && KeepReadingSecond()) {
    const int count = ReadWithin(secondSocket_, read, secondRead_.get(), kSecondReadBytes,
                                 clock::AnswerWait(kSecondWaitMs));
    if (count > 0) {
      OnSecondBytes(secondRead_.get(), static_cast<size_t>(count));
      continue;
    }
    const int phase = phase_;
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

void CHttpCameraLink::Raise(uint32_t code) {
  std::lock_guard<RecursiveLock> hold(gateMutex_);
  if (gateOpen_ && linkCallback_) linkCallback_(code, linkUser_);
}

void CHttpCameraLink::DeliverPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) {
  std::lock_guard<RecursiveLock> hold(gateMutex_);
  if (gateOpen_ && frameCallback_) frameCallback_(jpeg, length, info, frameUser_);
}

void CHttpCameraLink::DeliverAudio(const uint8_t* data, const AudioInfo& info) {
  std::lock_guard<RecursiveLock> hold(gateMutex_);
  if (gateOpen_ && audioCallback_) audioCallback_(data, info, frameUser_);
}

}  // namespace bseries
