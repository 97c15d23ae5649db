/*
 * Implements the device module's interface by turning login handles into sessions and passing each
 * call on. Login resolves the address and adds a session to the shared list; later calls find it
 * by handle and hold a shared_ptr, so a Logout on another thread cannot destroy it in mid-call.
 * Callbacks run the other way: the module keeps one callback each for events, alarms and search
 * results, and the Raise methods pass records to them. Events and alarms carry the channel given
 * when the session was linked.
 */
#include "RtspCameraModule.h"

#include <cstring>

#include "ConfigCommands.h"
#include "DirectDrawBlit.h"
#include "RtspLanSearch.h"
#include "SessionList.h"
#include "net/DomainResolver.h"

namespace cseries {
namespace {

// Room for 47 characters and the terminator; Login refuses longer addresses, so the copy below
// never cuts one.
constexpr size_t kAddressField = 48;

// The address to connect to: a dotted address as it stands; a name looked up, or the host its
// web server redirects to. A failed lookup leaves the name for the camera's own lookup.
std::string ResolveCameraAddress(const char* address) {
  char out[kAddressField] = {};
  // The given address is stored before the lookup, so it is also the result when the resolver
  // cannot start.
  std::strncpy(out, address, sizeof out - 1);
  wvnet::DomainResolver resolver(wvnet::RedirectForm::kPortOptional);
  if (resolver.InitSocket()) {
    resolver.Resolve(address, out, sizeof out);
    resolver.CloseSocket();
  }
  out[sizeof out - 1] = '\0';
  return out;
}

// A plain function that Register can take; the module pointer registered with it leads back to the
// object.
void __stdcall ReportSearchResult(void* module, DeviceSearchBlock& block) {
  static_cast<CRtspCameraModule*>(module)->RaiseSearchResult(block);
}

}  // namespace

// Returns 0 on both paths, so the result does not show whether the rates were set. Options, when
// given, is read as a byte array laid out like kDefaultRates.
int CRtspCameraModule::Init(char*, unsigned, unsigned, void* options) {
  if (!camshared::HasDirectDrawBlit()) return 0;
  static const unsigned char kDefaultRates[4] = {3, 6, 10, 0};
  SetModuleRates(options ? static_cast<const unsigned char*>(options) : kDefaultRates);
  return 0;
}

int CRtspCameraModule::SetSearchCallBack(DeviceCallBack callback, void* user) {
  if (!callback) return 0;
  // The callback and its user value are stored before registering, so a result that arrives at
  // once already finds them.
  m_SearchCallBack = callback;
  m_SearchUser = user;
  LanSearch().Register(&ReportSearchResult, this);
  return 1;
}

int CRtspCameraModule::SearchDevice() { return LanSearch().StartSearch(); }

LoginHandle CRtspCameraModule::Login(const char* address, const char* user, const char* password,
                                     unsigned short port, char*) {
  // Address and credentials are checked before the lookup, so a refused login causes no network
  // traffic. An empty address is refused like a null one.
  if (!address || !*address || std::strlen(address) >= kAddressField) return 0;
  if (!IsUsableCredential(user) || !IsUsableCredential(password)) return 0;
  CameraLogin login;
  login.givenAddress = address;
  // Both forms are kept: the address as given and the one that requests connect to and name in
  // their Host line.
  login.connectAddress = ResolveCameraAddress(address);
  login.port = port;
  login.account = user;
  login.password = password;
  const camshared::RecordingRateSettings rates = ModuleRates();
  return Sessions().Add([&](uint32_t) { return std::make_shared<CRtspCameraSession>(login, rates, SessionCameras()); });
}

int CRtspCameraModule::Logout(LoginHandle handle) {
  // Logging out always reports success, also for an unknown handle or one that was already logged
  // out.
  if (handle < kFirstLoginHandle) return 1;
  // Its recording and camera end now: a record thread that outlasts its stop keeps the session
  // until it ends, but nothing of the login goes on meanwhile.
  if (std::shared_ptr<CRtspCameraSession> session = FindSession(handle)) session->StopConnection();
  Sessions().Remove(handle);
  return 1;
}

int CRtspCameraModule::SetReconnect(LoginHandle handle, unsigned) { return FindSession(handle) ? 1 : 0; }

int CRtspCameraModule::RealPlay(LoginHandle handle, void* window) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  // The window is set before the stream starts, so that it is in place when live video begins.
  // StartLive reports failure with a negative number; 0 counts as success.
  session->SetDrawWnd(static_cast<HWND>(window));
  return session->StartLive() >= 0 ? 1 : 0;
}

int CRtspCameraModule::StopRealPlay(LoginHandle handle) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  // The session stays in the list, so the handle remains good for another RealPlay. The stopped
  // event is posted only after the connection has been stopped.
  session->StopConnection();
  session->PostEvent(DEV_EVENT_VIDEO_STOPPED, 0);
  return 1;
}

int CRtspCameraModule::SetDrawWnd(LoginHandle handle, void* window) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  session->SetDrawWnd(static_cast<HWND>(window));
  return 1;
}

int CRtspCameraModule::SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  // A null callback is refused here, while SetMessageCallBack accepts one, which silences alarms
  // because RaiseAlarm returns on null.
  if (!session || !callback) return 0;
  m_EventCallBack = callback;
  m_EventUser = user;
  session->LinkEvents(this, channel);
  return 1;
}

int CRtspCameraModule::SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                          void* user) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  m_MessageCallBack = callback;
  m_MessageUser = user;
  session->LinkAlarms(this, channel);
  return 1;
}

// Returns 0 whether or not a move went out, so callers cannot read success from it.
int CRtspCameraModule::PTZControl(LoginHandle handle, unsigned command, unsigned) {
  if (std::shared_ptr<CRtspCameraSession> session = FindSession(handle)) SendPtzCommand(*session, command);
  return 0;
}

int CRtspCameraModule::PTZPreset(LoginHandle handle, unsigned action, unsigned) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  SendPtzPreset(*session, action);
  return 1;
}

int CRtspCameraModule::TransPTZ(LoginHandle handle, char*, unsigned) { return FindSession(handle) ? 1 : 0; }

int CRtspCameraModule::SetMute(LoginHandle handle, unsigned what, unsigned mute) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  // The camera's flag runs the other way round: a mute of 1 is passed as 0, and any other value as
  // 1. Only a what of 0 has an effect.
  if (what == 0) session->Channel().SetMute(mute == 1 ? 0 : 1);
  return 0;
}

int CRtspCameraModule::GetMute(LoginHandle handle, unsigned, unsigned*) { return FindSession(handle) ? 1 : 0; }

int CRtspCameraModule::GetState(LoginHandle handle, unsigned what, int* state) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  // The state is 0 while recording and 1 when idle. For any other what, the caller's value is left
  // untouched though the call returns 1.
  if (what == 1 && state) *state = session->Recording() ? 0 : 1;
  return 1;
}

int CRtspCameraModule::StartRecord(LoginHandle handle, char* path, unsigned, unsigned, int seconds) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  return session ? session->StartRecord(path, seconds) : 0;
}

int CRtspCameraModule::StopRecord(LoginHandle handle) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  return session ? session->StopRecord() : 0;
}

int CRtspCameraModule::CaptureJPEGPicture(LoginHandle handle, char* path) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  return session && session->SaveSnapshot(path) ? 1 : 0;
}

// Only checks the handle: no audio is started and the callback is not kept.
int CRtspCameraModule::StartVoiceCom(LoginHandle handle, unsigned, DeviceCallBack, void*) {
  return FindSession(handle) ? 1 : 0;
}

int CRtspCameraModule::StopVoiceCom(LoginHandle handle) { return FindSession(handle) ? 1 : 0; }

int CRtspCameraModule::SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) {
    // Without a login the network setting goes to a device found by the search.
    if (type != CFG_NETWORK || !record) return 0;
    return LanSearch().SendNetworkSet(*static_cast<const NetworkConfig*>(record), size);
  }
  return SetCameraConfig(*session, type, record, size);
}

int CRtspCameraModule::GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  return GetCameraConfig(*session, type, record, size);
}

int CRtspCameraModule::GetPlayRate(LoginHandle handle, int* rate, int* second) {
  std::shared_ptr<CRtspCameraSession> session = FindSession(handle);
  if (!session) return 0;
  // Either pointer may be null when the caller does not want that value; second is always reported
  // as 0.
  if (rate) *rate = session->PlayRate();
  if (second) *second = 0;
  return 1;
}

void CRtspCameraModule::RaiseEvent(unsigned channel, int code, int value) {
  // The local copy makes the null check and the call use the same pointer, even if
  // SetEventCallBack replaces it in between.
  const DeviceCallBack callback = m_EventCallBack;
  if (!callback) return;
  DeviceEventRecord record{};
  std::memcpy(record.tag, "EVTH", 4);
  record.eventCode = code;
  // Block and record live on this stack frame, so a client that needs them after its callback
  // returns must copy them.
  DeviceEventBlock block{static_cast<int>(channel), code, &record, 4};
  (void)value;  // the event's own value does not travel to the client
  callback(kLetter, &block, m_EventUser);
}

void CRtspCameraModule::RaiseAlarm(unsigned channel, int type) {
  const DeviceCallBack callback = m_MessageCallBack;
  if (!callback) return;
  // The user value travels twice, inside the block and as the callback's last argument; an alarm
  // carries no extra data, hence the null pointer and the 0.
  DeviceAlarmBlock block{static_cast<int>(channel), type, nullptr, 0, m_MessageUser};
  callback(kLetter, &block, m_MessageUser);
}

// Hands on the search's own block rather than a copy, so changes a client makes to it are seen by
// the caller.
void CRtspCameraModule::RaiseSearchResult(DeviceSearchBlock& block) {
  const DeviceCallBack callback = m_SearchCallBack;
  if (callback) callback(kLetter, &block, m_SearchUser);
}

}  // namespace cseries
