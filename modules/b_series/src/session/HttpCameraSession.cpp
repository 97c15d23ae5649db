/*
 * Runs one camera session: it logs in, starts a link whose callbacks bring codes, frames and
 * audio, and turns these into client events, drawn pictures, snapshots, recordings and sound.
 * Start, stop, close and take-over run in turn under lifecycleMutex_, while smaller mutexes guard
 * the device info, callback targets, parts, rate and snapshots. Calls into the link or the
 * client's callbacks are made after the small mutex is let go, because those calls can come back
 * into the session. Live video must have been started once before recording or decoder control
 * works.
 */
#include "HttpCameraSession.h"

#include <cstring>

#include "CgiRequests.h"
#include "DDJpgVideo.h"
#include "DeviceResolver.h"
#include "HttpTcpClient.h"
#include "LoginProbe.h"
#include "OsdLayout.h"
#include "PtzCodes.h"
#include "SeriesTraits.h"
#include "SnapshotFile.h"
#include "net/SocketSteps.h"

namespace bseries {

namespace {

// The low four bits are all ones, so a newly made session carries on-screen flags 15.
constexpr uint8_t kPictureModeUnset = 0xFF;
constexpr int32_t kLiveModeValue = 2;
constexpr int kLoginEventValue = -5;
// With the 50 ms pause below, StopConnection waits at most 60 * 50 = 3000 ms for a recording to
// end.
constexpr int kRecordingEndPolls = 60;
constexpr DWORD kRecordingEndPollMs = 50;
constexpr ULONGLONG kShortestRateGapMs = 20;

// PostEvent drops a code that is not listed here, so a new client event must be added to this
// switch as well.
bool ReportsToClient(int code) {
  switch (code) {
    case DEV_EVENT_VIDEO_STOPPED:
    case DEV_EVENT_VIDEO_RUNNING:
    case DEV_EVENT_RECORD_DONE:
    case DEV_EVENT_RECORD_FAILED:
    case DEV_EVENT_RECONNECTING:
    case DEV_EVENT_CONNECT_FAILED:
    case DEV_EVENT_AUTH_FAILED:
    case DEV_EVENT_DISCONNECTED:
    case DEV_EVENT_PANE_STATE_ALT:
    case DEV_EVENT_RIGHTS_ON:
    case DEV_EVENT_RIGHTS_OFF:
    case DEV_EVENT_FRAME_TICK:
      return true;
    default:
      return false;
  }
}

}  // namespace

CHttpCameraSession::CHttpCameraSession(const RecordingRates& rates)
    : frameLock_(kDeviceListMutexName), context_(rates) {
  info_.pictureMode = kPictureModeUnset;
}

// A start in progress holds lifecycleMutex_, so it is interrupted before the lock is taken;
// otherwise this would wait for the camera. Audio goes first because switching it off on the
// camera needs a running link. The last Stop also reaches a link that reports no state, which
// StopConnection passes over.
CHttpCameraSession::~CHttpCameraSession() {
  InterruptStart();
  std::lock_guard<std::mutex> serial(lifecycleMutex_);
  StopAudio();
  StopConnection();
  std::shared_ptr<CHttpCameraLink> link = Link();
  if (link) link->Stop();
  if (output_) output_->SetWindow(nullptr);
}

DeviceInfo CHttpCameraSession::Info() const {
  std::lock_guard<std::mutex> hold(infoMutex_);
  return info_;
}

std::shared_ptr<CHttpCameraLink> CHttpCameraSession::Link() const {
  std::lock_guard<std::mutex> hold(partsMutex_);
  return link_;
}

std::shared_ptr<CDDJpgVideo> CHttpCameraSession::PictureOutput() const {
  std::lock_guard<std::mutex> hold(partsMutex_);
  return output_;
}

void CHttpCameraSession::SetPictureMode(uint8_t mode) {
  std::lock_guard<std::mutex> hold(infoMutex_);
  info_.pictureMode = mode;
}

// The device info is stored before the camera is contacted, so it stays in the session even when
// the login fails. An unreachable host returns 0 without an event, while unusable or refused
// credentials and a failed probe each post one.
int CHttpCameraSession::Login(const char* user, const char* password, const char* host, unsigned short port) {
  if (!CredentialsUsable(user, password)) {
    PostEvent(DEV_EVENT_AUTH_FAILED, kLoginEventValue);
    return 0;
  }
  // Starts from zeros, so modeValue is 0 and SendDecoderControl answers -2 until live video is
  // started.
  DeviceInfo info{};
  CopyField(info.resolvedAddress, host);
  CopyField(info.host, host);
  CopyField(info.account, user);
  CopyField(info.password, password);
  info.seriesLetter = kSeriesLetter;
  info.port = port;
  ResolveDeviceHost(info.host, info.resolvedAddress, sizeof info.resolvedAddress);
  {
    std::lock_guard<std::mutex> hold(infoMutex_);
    info_ = info;
  }
  if (wvnet::IsHostReachable(info.resolvedAddress, port) != 1) return 0;
  switch (ProbeLogin(info.account, info.password, info.resolvedAddress, port)) {
    case kProbeAccepted:
      return 1;
    case kProbeRefused:
      PostEvent(DEV_EVENT_AUTH_FAILED, kLoginEventValue);
      return 0;
    default:
      PostEvent(DEV_EVENT_CONNECT_FAILED, kLoginEventValue);
      return 0;
  }
}

// The generation is compared under the lock, since a take-over may have finished while this call
// waited. Both failure results of the start, -1 and -2, become 0.
int CHttpCameraSession::RealPlay(HWND window, uint32_t generation) {
  std::lock_guard<std::mutex> serial(lifecycleMutex_);
  if (generation != generation_) return 0;
  SetDrawWnd(window);
  return StartLiveLocked() == 1 ? 1 : 0;
}

int CHttpCameraSession::StartLive() {
  std::lock_guard<std::mutex> serial(lifecycleMutex_);
  return StartLiveLocked();
}

// Called without lifecycleMutex_, which the start itself holds. It reaches the link through link_,
// which is why StartLiveLocked publishes the link before raising starting_.
void CHttpCameraSession::InterruptStart() {
  if (!starting_) return;
  if (std::shared_ptr<CHttpCameraLink> link = Link()) link->Stop();
}

// The caller holds lifecycleMutex_. The old link is fully ended and forgotten before a new one is
// made, so two links never feed the output at once.
int CHttpCameraSession::StartLiveLocked() {
  const HWND window = window_;
  if (!window) {
    PostEvent(DEV_EVENT_CONNECT_FAILED, -1);
    return -1;
  }
  {
    // Set before the link starts and left in place when it fails or is stopped later; only a new
    // login or a close takes it back. SendDecoderControl requires this value.
    std::lock_guard<std::mutex> hold(infoMutex_);
    info_.modeValue = kLiveModeValue;
  }
  std::shared_ptr<CDDJpgVideo> output;
  std::shared_ptr<CHttpCameraLink> oldLink;
  {
    std::lock_guard<std::mutex> hold(partsMutex_);
    // The output and the recorder are made at the first start and kept for later ones; only the
    // link is new each time.
    if (!output_) output_ = std::make_shared<CDDJpgVideo>(&context_);
    if (!recorder_) recorder_ = std::make_shared<CAviRecorder>(static_cast<RecorderHost&>(*this), nullptr,
                                                               RecordAudioFormat{kAudioPacketAdpcmBytes, kRecordAudioDecoderRestarts});
    output = output_;
    oldLink = link_;
  }
  output->SetWindow(window);

  if (oldLink && oldLink->GetState()) StopConnection();
  Reset();
  if (oldLink) {
    // Stopped outside partsMutex_: the link's callbacks take that mutex to find the output and
    // recorder, and Stop waits for a picture in progress.
    oldLink->Stop();
    std::lock_guard<std::mutex> hold(partsMutex_);
    link_.reset();
  }

  state_ = kSessionIdle;
  // Marks the whole client area as painted, so no pending paint request is left for the window.
  ValidateRect(window, nullptr);

  std::shared_ptr<CHttpCameraLink> link = MakeSeriesLink();
  // The callbacks get a raw pointer to the ticket, so the link is also given shared ownership of
  // it through KeepUserValue. The ticket fixes the generation at this moment; later take-overs do
  // not change it.
  auto ticket = std::make_shared<LinkTicket>(LinkTicket{this, generation_});
  link->SetLinkCodeCallback(&CHttpCameraSession::OnLinkCode, ticket.get());
  link->SetFrameCallbacks(&CHttpCameraSession::OnLinkFrame, &CHttpCameraSession::OnLinkAudio, ticket.get());
  link->KeepUserValue(ticket);
  link->SetReconnectPacing(reconnectPacing_);
  const DeviceInfo info = Info();
  link->SetDeviceInfo(info);
  {
    // Published before it starts: the link reports a refusal while starting, and a stop from
    // another thread finds it.
    std::lock_guard<std::mutex> hold(partsMutex_);
    link_ = link;
  }
  // True just while Start runs. InterruptStart on another thread does nothing outside this span.
  starting_ = true;
  const int started = link->Start();
  starting_ = false;
  int result;
  if (started > 0) {
    state_ = kSessionConnected;
    output->SetTexts("", context_.deviceName.c_str(), info.resolvedAddress, info.pictureMode);
    result = 1;
  } else {
    link->SetDeviceInfo(info);
    result = -2;
  }
  // Applied whether or not the link started. A picture mode of 0x35, for example, gives flags 5.
  output->SetOsdFlags(info.pictureMode & 0x0F);
  output->SetPositionMode(kOsdTopRight);
  return result;
}

// The first generation test keeps an old handle from interrupting a newer login's start. The
// second is needed because a take-over can happen while this call waits for the lock.
int CHttpCameraSession::StopRealPlay(uint32_t generation) {
  if (generation != generation_) return 0;
  InterruptStart();
  std::lock_guard<std::mutex> serial(lifecycleMutex_);
  if (generation != generation_) return 0;
  // The link's threads are ended without the control lock held: a picture in progress takes the
  // same lock, and the link waits for it.
  StopConnection();
  ReleasePicture();
  PostEvent(DEV_EVENT_VIDEO_STOPPED, 0);
  return 1;
}

void CHttpCameraSession::ReleasePicture() {
  if (std::shared_ptr<CDDJpgVideo> output = PictureOutput()) output->ReleasePicture();
}

// Ends the recording before the link that feeds it. The link stays in link_, so Link() still finds
// it after a stop; StartLiveLocked or CloseLocked removes it.
void CHttpCameraSession::StopConnection() {
  if (std::shared_ptr<CAviRecorder> recorder = Recorder()) recorder->Stop();
  // OnRecordingEnded clears recording_ and so ends the wait early. When the time runs out, the
  // teardown goes on regardless.
  for (int i = 0; i < kRecordingEndPolls && recording_; ++i) Sleep(kRecordingEndPollMs);
  std::shared_ptr<CHttpCameraLink> link = Link();
  if (link && link->GetState()) link->Stop();
  lastFrameLength_ = 0;
  std::lock_guard<std::mutex> hold(rateMutex_);
  rate_ = 0;
}

// Returns the counters and flags to their starting values. The snapshot buffers keep their memory;
// a length of 0 is what marks them as empty.
void CHttpCameraSession::Reset() {
  state_ = kSessionIdle;
  if (std::shared_ptr<CDDJpgVideo> output = PictureOutput()) output->ResetTexts();
  {
    std::lock_guard<std::mutex> hold(rateMutex_);
    rate_ = 0;
    rateStarted_ = false;
  }
  {
    std::lock_guard<std::mutex> hold(snapshotMutex_);
    snapshot1Length_ = 0;
    snapshot2Length_ = 0;
    lastPictureRedrawn_ = false;
  }
  lastFrameLength_ = 0;
  recording_ = false;
}

// As in StopRealPlay, the generation is tested before the interruption and again under the lock.
// release runs with the lock still held, so no start or take-over can come between the close and
// the hand-over.
bool CHttpCameraSession::CloseLogin(uint32_t generation, const std::function<void()>& release) {
  if (generation != generation_) return false;
  InterruptStart();
  std::lock_guard<std::mutex> serial(lifecycleMutex_);
  if (generation != generation_) return false;
  CloseLocked();
  closed_ = true;
  if (release) release();
  return true;
}

// closed_ decides between competing logins: the first to get the lock clears it, and the next one
// returns false.
bool CHttpCameraSession::TakeOver(const std::function<void()>& retire) {
  InterruptStart();
  std::lock_guard<std::mutex> serial(lifecycleMutex_);
  if (!closed_) return false;
  closed_ = false;
  if (retire) retire();
  {
    // The old generation ends first: its links' callbacks are dropped from now on, and its
    // callback targets can no longer be set.
    std::lock_guard<std::mutex> hold(targetMutex_);
    ++generation_;
  }
  // Closes again although CloseLogin already did: until the generation moved on, the old handle
  // still matched and could start a link or set callbacks.
  CloseLocked();
  return true;
}

// The caller holds lifecycleMutex_. The output and recorder objects survive for the next login,
// while the link, audio object, targets and device info go.
void CHttpCameraSession::CloseLocked() {
  StopAudio();
  StopConnection();
  if (std::shared_ptr<CAviRecorder> recorder = Recorder()) recorder->Reset();
  std::shared_ptr<CHttpCameraLink> link;
  {
    std::lock_guard<std::mutex> hold(partsMutex_);
    // Taken out under the mutex and stopped after it is released, so callbacks that need
    // partsMutex_ can finish. From here on Link() returns null.
    link.swap(link_);
  }
  if (link) link->Stop();
  {
    std::lock_guard<std::mutex> hold(targetMutex_);
    channel_ = 0;
    eventTrampoline_ = nullptr;
    alarmTrampoline_ = nullptr;
    module_ = nullptr;
  }
  // Cleared before the output lets go of the window: OnFrame and Redraw test window_ again just
  // before they draw.
  window_ = nullptr;
  if (std::shared_ptr<CDDJpgVideo> output = PictureOutput()) output->SetWindow(nullptr);
  ReleasePicture();
  Reset();
  {
    std::lock_guard<std::mutex> hold(infoMutex_);
    info_ = DeviceInfo{};
  }
  reconnectPacing_ = CHttpCameraLinkBase::kDefaultReconnectPacing;
  lastPtzCommand_ = 0;
  brandMatch_ = false;
}

// Detaches the output from the old window only when a different one replaces it. The new window is
// attached by the next StartLiveLocked; until then it is just remembered. Null makes OnFrame and
// Redraw skip drawing.
void CHttpCameraSession::SetDrawWnd(HWND window) {
  const HWND current = window_;
  if (window && window != current) {
    if (std::shared_ptr<CDDJpgVideo> output = PictureOutput()) output->SetWindow(nullptr);
  }
  window_ = window;
}

// The test and the writes share targetMutex_ with the generation change in TakeOver, so an old
// handle cannot slip its target in after the change. Events and alarms share channel_ and module_:
// the last of the two setters decides both.
bool CHttpCameraSession::SetEventTarget(unsigned channel, EventTrampoline trampoline, CHttpCameraModule* module,
                                        uint32_t generation) {
  std::lock_guard<std::mutex> hold(targetMutex_);
  if (generation != generation_) return false;
  channel_ = static_cast<int>(channel);
  eventTrampoline_ = trampoline;
  module_ = module;
  return true;
}

bool CHttpCameraSession::SetAlarmTarget(unsigned channel, AlarmTrampoline trampoline, CHttpCameraModule* module,
                                        uint32_t generation) {
  std::lock_guard<std::mutex> hold(targetMutex_);
  if (generation != generation_) return false;
  channel_ = static_cast<int>(channel);
  alarmTrampoline_ = trampoline;
  module_ = module;
  return true;
}

void CHttpCameraSession::ForgetModule(const CHttpCameraModule* module) {
  std::lock_guard<std::mutex> hold(targetMutex_);
  // Another module object may have set its own callbacks since; those are left alone.
  if (module_ != module) return;
  eventTrampoline_ = nullptr;
  alarmTrampoline_ = nullptr;
  module_ = nullptr;
}

void CHttpCameraSession::SetReconnect(unsigned pacing) {
  reconnectPacing_ = pacing;
  if (std::shared_ptr<CHttpCameraLink> link = Link()) link->SetReconnectPacing(pacing);
}

int CHttpCameraSession::SendKeepAlive() {
  // Not under the process-wide lock: the keepalive shares nothing with pictures, and a camera
  // that stops reading would hold every camera's pictures for as long as its send waits.
  std::shared_ptr<CHttpCameraLink> link = Link();
  return link ? link->SendKeepAlive() : -3;
}

// The value is the rate from the latest measured gap, not an average or a count. Clearing it makes
// the next call return 0 when no new rate has been measured by then.
int CHttpCameraSession::TakeRate() {
  std::lock_guard<std::mutex> hold(rateMutex_);
  const int rate = rate_;
  rate_ = 0;
  return rate;
}

// Reads the session before it can compare generations, so the session must outlive its links'
// callbacks; the destructor stops the link for that reason.
CHttpCameraSession* CHttpCameraSession::Serving(void* user) {
  const auto* ticket = static_cast<const LinkTicket*>(user);
  return ticket->session->generation_ == ticket->generation ? ticket->session : nullptr;
}

void CHttpCameraSession::OnLinkCode(uint32_t code, void* user) {
  if (CHttpCameraSession* session = Serving(user)) session->OnNetEvent(code);
}

void CHttpCameraSession::OnLinkFrame(const uint8_t* jpeg, size_t length, const FrameInfo&, void* user) {
  if (CHttpCameraSession* session = Serving(user)) session->OnFrame(jpeg, length);
}

void CHttpCameraSession::OnLinkAudio(const uint8_t* data, const AudioInfo& info, void* user) {
  CHttpCameraSession* session = Serving(user);
  // Audio from an older generation is dropped. The recorder gets its data whether or not anyone
  // listens, and Audio(false) below makes no audio object just because a packet came.
  if (!session) return;
  if (std::shared_ptr<CAviRecorder> recorder = session->Recorder()) recorder->PutAudio(data, info.length);
  // The first value of the audio info is the camera's time stamp, in units of 10 ms.
  if (std::shared_ptr<CCameraAudio> audio = session->Audio(false)) audio->AddPacket(data, info.length, info.value23);
}

// The low 16 bits select the case, and the upper 16 carry extra data, which only the reconnecting
// case uses.
void CHttpCameraSession::OnNetEvent(uint32_t code) {
  switch (code & 0xFFFF) {
    case kLinkAlarmMotion:
    case kLinkAlarmInput:
    case kLinkAlarmOther:
      PostAlarm(code & 0xFFFF);
      break;
    case kLinkVideoRunning:
      state_ = kSessionVideo;
      PostEvent(DEV_EVENT_VIDEO_RUNNING, kSessionVideo);
      break;
    case kLinkReconnecting: {
      // Attempt value 3 in the upper bits gives 0x00030000 + 7 = 0x00030007. Code that compares
      // State() must mask off the upper half to recognise a reconnecting session.
      const uint32_t state = (code & 0xFFFF0000u) + kSessionReconnecting;
      state_ = state;
      PostEvent(DEV_EVENT_RECONNECTING, static_cast<int>(state));
      break;
    }
    case kLinkCredentialsRefused:
      state_ = kSessionRefused;
      // This runs inside a callback of the link, so the link is just marked here; Stop is left to
      // the stopping and closing methods.
      if (std::shared_ptr<CHttpCameraLink> link = Link()) link->MarkStopped();
      break;
    case kLinkRedraw:
      Redraw();
      break;
    default:
      break;
  }
}

// The target is copied under targetMutex_ and called after its release, so the callback can set or
// clear targets itself without a deadlock.
void CHttpCameraSession::PostEvent(int code, int value) {
  if (!ReportsToClient(code)) return;
  EventTrampoline trampoline;
  CHttpCameraModule* module;
  int channel;
  {
    std::lock_guard<std::mutex> hold(targetMutex_);
    trampoline = eventTrampoline_;
    module = module_;
    channel = channel_;
  }
  // Without a target the address refresh below is skipped too.
  if (!trampoline) return;
  // The camera may have a new address by now, so its host is resolved again. The lookup runs on a
  // copy without infoMutex_, and only the address is written back, which keeps changes made to
  // other fields meanwhile.
  if (code == DEV_EVENT_RECONNECTING) {
    DeviceInfo info = Info();
    ResolveDeviceHost(info.host, info.resolvedAddress, sizeof info.resolvedAddress);
    std::lock_guard<std::mutex> hold(infoMutex_);
    CopyField(info_.resolvedAddress, info.resolvedAddress);
  }
  DeviceEventRecord record{};
  std::memcpy(record.tag, "EVTH", 4);
  record.eventCode = code;
  CopyField(record.deviceName, context_.deviceName.c_str());
  trampoline(channel, &record, 0, value, module);
}

void CHttpCameraSession::PostAlarm(uint32_t linkCode) {
  int type;
  switch (linkCode) {
    case kLinkAlarmMotion: type = DEV_ALARM_MOTION; break;
    case kLinkAlarmInput: type = DEV_ALARM_INPUT; break;
    case kLinkAlarmOther: type = DEV_ALARM_OTHER; break;
    default: return;
  }
  AlarmTrampoline trampoline;
  CHttpCameraModule* module;
  int channel;
  {
    std::lock_guard<std::mutex> hold(targetMutex_);
    trampoline = alarmTrampoline_;
    module = module_;
    channel = channel_;
  }
  if (trampoline) trampoline(channel, type, nullptr, 0, module);
}

// Counts, stores and draws one picture. A picture larger than kSnapshotBytes still counts for the
// rate and the total but is neither drawn nor kept.
void CHttpCameraSession::OnFrame(const uint8_t* jpeg, size_t length) {
  std::shared_ptr<CDDJpgVideo> output = PictureOutput();
  const bool drawn = jpeg && length > 0 && length < kSnapshotBytes && output && window_;
  // Decoded before the process-wide lock, which every camera's pictures take: the costly step
  // of one camera never holds up the others.
  CDDJpgVideo::Decoded picture;
  if (drawn) {
    try {
      picture = output->Decode(jpeg, length);
    } catch (...) {
    }
  }
  NamedMutexHold hold(frameLock_);
  // An empty frame withdraws the picture that CaptureJPEGPicture would write. The second snapshot
  // stays, so Redraw can still show the last picture.
  if (length == 0 || !jpeg) {
    std::lock_guard<std::mutex> snapshotHold(snapshotMutex_);
    snapshot1Length_ = 0;
    return;
  }
  UpdateRate();
  ++picturesReceived_;
  StoreSnapshot(jpeg, length);
  // Lifts idle (1) or refused (3) to connected (9) but never takes video (10) back to 9.
  if (state_ < kSessionConnected) state_ = kSessionConnected;
  // The window can be taken away during decoding or while waiting for the lock, so it is tested
  // again.
  if (drawn && window_) {
    try {
      output->Show(picture, jpeg, length, Recorder().get());
    } catch (...) {
    }
  }
  lastFrameLength_ = length;
}

void CHttpCameraSession::Redraw() {
  std::shared_ptr<CDDJpgVideo> output = PictureOutput();
  if (!output || !window_) return;
  std::vector<uint8_t> jpeg;
  {
    std::lock_guard<std::mutex> snapshotHold(snapshotMutex_);
    // The link asks again and again while it reconnects: the last picture is shown once, not
    // decoded and drawn five times a second for as long as the camera stays away.
    if (lastPictureRedrawn_) return;
    if (snapshot2Length_ == 0 || snapshot2Length_ >= kSnapshotBytes) return;
    jpeg.assign(snapshot2_.begin(), snapshot2_.begin() + static_cast<std::ptrdiff_t>(snapshot2Length_));
    lastPictureRedrawn_ = true;
  }
  // Decoded from a copy, outside the process-wide lock, as every picture is.
  CDDJpgVideo::Decoded picture = output->Decode(jpeg.data(), jpeg.size());
  NamedMutexHold hold(frameLock_);
  if (window_) output->Show(picture, jpeg.data(), jpeg.size(), Recorder().get());
}

// The first picture only sets the starting tick. After that each measured gap gives 1000 / gap
// rounded up: 40 ms gives 1039 / 40 = 25, and 1500 ms gives 2499 / 1500 = 1.
void CHttpCameraSession::UpdateRate() {
  std::lock_guard<std::mutex> hold(rateMutex_);
  const ULONGLONG now = GetTickCount64();
  if (!rateStarted_) {
    lastRateTick_ = now;
    rateStarted_ = true;
  }
  const ULONGLONG gap = now - lastRateTick_;
  // A gap of 20 ms or less leaves lastRateTick_ alone, so short gaps add up: pictures at 0, 10 and
  // 25 ms give one gap of 25 ms and a rate of 40. A gap of 0 never reaches the division.
  if (gap > kShortestRateGapMs) {
    rate_ = static_cast<int>((1000 + gap - 1) / gap);
    lastRateTick_ = now;
  }
}

// Keeps two copies with different lifetimes: the first serves CaptureJPEGPicture and is withdrawn
// by an empty or oversized frame, the second serves Redraw and survives both. The buffers, 1 MiB
// each, are made at the first picture.
void CHttpCameraSession::StoreSnapshot(const uint8_t* jpeg, size_t length) {
  std::lock_guard<std::mutex> hold(snapshotMutex_);
  if (snapshot1_.empty()) {
    snapshot1_.resize(kSnapshotBytes);
    snapshot2_.resize(kSnapshotBytes);
  }
  if (length > kSnapshotBytes) {
    snapshot1Length_ = 0;
    return;
  }
  std::memcpy(snapshot1_.data(), jpeg, length);
  std::memcpy(snapshot2_.data(), jpeg, length);
  snapshot1Length_ = snapshot2Length_ = length;
  // A new picture may be redrawn once again.
  lastPictureRedrawn_ = false;
  GetLocalTime(&snapshotTime_);
}

int CHttpCameraSession::PtzCommand(int operation, unsigned preset, int oneStep) {
  if (!Link()) return -1;
  const DeviceInfo info = Info();
  // A session without this build's series letter, such as one that has not logged in, reports 1
  // although nothing is sent.
  if (info.seriesLetter != kSeriesLetter) return 1;
  if (operation == kPtzOperationStop && kPtzStopSendsNothing) return 1;
  if (operation == kPtzOperationCentre && !kLSeries) return PtzCenter();
  // The command sent before is passed along because the translation takes it as an input.
  return SendDecoderControl(CameraCommandForOperation(operation, preset, lastPtzCommand_), oneStep, info);
}

int CHttpCameraSession::PtzPatrol(int onSwitch) {
  if (!Link()) return -1;
  const DeviceInfo info = Info();
  // Returns 0 here, where PtzCommand returns 1 for the same mismatch.
  if (info.seriesLetter != kSeriesLetter) return 0;
  const int command = onSwitch == 1 ? kCameraPatrolOn : onSwitch == 0 ? kCameraPatrolOff : 0;
  return SendDecoderControl(command, 0, info);
}

int CHttpCameraSession::PtzCenter() {
  if (!Link()) return -1;
  return SendDecoderControl(kCameraCentreCommand, 1, Info());
}

// Each command opens its own TCP connection instead of using the link.
int CHttpCameraSession::SendDecoderControl(int command, int oneStep, const DeviceInfo& info) {
  if (info.modeValue < kLiveModeValue) return -2;
  if (!info.resolvedAddress[0] || info.port == 0) return -1;
  const std::string suffix = OneStepSuffix(oneStep, command);
  // Remembered before connecting, so a command that fails to go out still counts as the last one.
  lastPtzCommand_ = command;
  CHttpTcpClient client(info.resolvedAddress, info.port);
  if (client.Connect(kDecoderControlWindow.first, kDecoderControlWindow.last) <= 0) return -3;
  if (client.Send(DecoderControlRequest(command, suffix, info.account, info.password),
                  kDecoderControlWindow.sendAttempts) <= 0)
    return -5;
  // The answer is read but not examined: 1 means the request was sent, not that the camera obeyed.
  client.RecvAll(kDecoderControlWindow.receiveSeconds);
  return 1;
}

int CHttpCameraSession::CheckBrand() {
  DeviceInfo info = Info();
  ResolveDeviceHost(info.host, info.resolvedAddress, sizeof info.resolvedAddress);
  {
    std::lock_guard<std::mutex> hold(infoMutex_);
    CopyField(info_.resolvedAddress, info.resolvedAddress);
  }
  const std::string request = BrandRequest(info.account, info.password);
  std::string reply = ExchangeCgi(info.resolvedAddress, info.port, request, kLoginProbeWindow);
  // An empty reply gets one more try. If that is empty too, brandMatch_ becomes false, even after
  // an earlier match.
  if (reply.empty()) reply = ExchangeCgi(info.resolvedAddress, info.port, request, kLoginProbeWindow);
  brandMatch_ = !reply.empty() && ReplyNamesBrand(reply, context_.brandWord.c_str());
  return -1;
}

std::shared_ptr<CAviRecorder> CHttpCameraSession::Recorder() const {
  std::lock_guard<std::mutex> hold(partsMutex_);
  return recorder_;
}

std::shared_ptr<CCameraAudio> CHttpCameraSession::Audio(bool make) {
  std::lock_guard<std::mutex> hold(partsMutex_);
  // Made under the mutex, so two callers at once get the same object.
  if (!audio_ && make) audio_ = std::make_shared<CCameraAudio>();
  return audio_;
}

RecordingRateSettings CHttpCameraSession::RecordRates() const {
  RecordingRateSettings rates;
  rates.rate640 = context_.frameRates[1];
  rates.rate320 = context_.frameRates[2];
  rates.rate160 = context_.frameRates[3];
  rates.useConfiguredRates = context_.useFixedRates;
  return rates;
}

std::string CHttpCameraSession::RecordRoot() const { return context_.recordFolder; }

// The recorder calls this when a recording ends. Clearing recording_ first releases a
// StopConnection that is waiting for it.
void CHttpCameraSession::OnRecordingEnded(bool done) {
  recording_ = false;
  PostEvent(done ? DEV_EVENT_RECORD_DONE : DEV_EVENT_RECORD_FAILED, 0);
}

int CHttpCameraSession::StartRecord(const std::string& path, int seconds) {
  std::shared_ptr<CAviRecorder> recorder = Recorder();
  // No recorder exists before the first start of live video.
  if (!recorder) return 0;
  if (recorder->Recording()) return 1;
  if (!Link()) return 0;
  // Set before the start: a recording that ends at once clears it again.
  recording_ = true;
  // The record thread keeps the session while it writes: it reports the end here.
  const int result = recorder->Start(path, seconds, weak_from_this().lock());
  if (result < 0) {
    recording_ = false;
    return result;
  }
  return 1;
}

int CHttpCameraSession::StopRecord() {
  if (std::shared_ptr<CAviRecorder> recorder = Recorder()) {
    // Cleared by hand before the recorder stops, so Recording() turns false at once. The result is
    // 1 even when there was nothing to stop.
    recording_ = false;
    recorder->Stop();
    recorder->Reset();
  }
  return 1;
}

int CHttpCameraSession::CaptureJPEGPicture(const char* path) {
  if (!path) return 0;
  // Held until the file is written, so an arriving picture cannot change the bytes midway.
  std::lock_guard<std::mutex> hold(snapshotMutex_);
  if (snapshot1Length_ == 0) return 0;
  return WriteSnapshotFile(path, snapshot1_.data(), snapshot1Length_) ? 1 : 0;
}

// Only the value 1 switches listening on; any other value switches it off. The camera is switched
// first, and its refusal leaves the local playback as it was.
int CHttpCameraSession::SetMute(unsigned channel, unsigned value) {
  const bool on = value == 1;
  if (channel != 0) return -2;
  std::shared_ptr<CHttpCameraLink> link = Link();
  if (!link) return -1;
  std::shared_ptr<CCameraAudio> audio = Audio(true);
  const int switched = link->SetListen(on);
  if (switched < 0) return switched;
  if (on) {
    audio->StartListen();
    audio->SetPlayEnabled(0, true);
  } else {
    audio->StopListen();
  }
  return 0;
}

int CHttpCameraSession::StartVoiceCom() {
  std::shared_ptr<CHttpCameraLink> link = Link();
  if (!link) return 0;
  std::shared_ptr<CCameraAudio> audio = Audio(true);
  if (link->SetTalk(true) < 0) return 0;
  // Set before StartTalk, because SendTalkPacket drops packets while it is false.
  talking_ = true;
  audio->StartTalk(this);
  return 1;
}

int CHttpCameraSession::StopVoiceCom() {
  if (!talking_) return 1;
  std::shared_ptr<CHttpCameraLink> link = Link();
  // On failure talking_ stays true, so the call can be repeated.
  if (!link || link->SetTalk(false) < 0) return 0;
  if (std::shared_ptr<CCameraAudio> audio = Audio(false)) audio->StopTalk();
  talking_ = false;
  return 1;
}

// Takes ownership of the packet, which is freed on return whether or not it was sent.
void CHttpCameraSession::SendTalkPacket(std::unique_ptr<TalkPacket> packet) {
  if (!talking_ || !packet) return;
  if (std::shared_ptr<CHttpCameraLink> link = Link()) {
    const std::vector<uint8_t> wire = BuildTalkWirePacket(*packet);
    link->WriteVideo(wire.data(), wire.size());
  }
}

// Must run while the link is still in place, as the camera is told through it. Taking the object
// out of audio_ first keeps later audio packets from reaching it and makes a second call do
// nothing.
void CHttpCameraSession::StopAudio() {
  std::shared_ptr<CCameraAudio> audio;
  {
    std::lock_guard<std::mutex> hold(partsMutex_);
    audio.swap(audio_);
  }
  if (!audio) return;
  std::shared_ptr<CHttpCameraLink> link = Link();
  if (!audio->IsListenOff()) {
    if (link && link->GetState()) link->SetListen(false);
    audio->StopListen();
  }
  // The exchange lets just one caller see true, so talk is switched off once on the camera.
  if (talking_.exchange(false)) {
    if (link && link->GetState()) link->SetTalk(false);
  }
  audio->StopTalk();
}

}  // namespace bseries
