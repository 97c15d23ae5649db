/*
 * Carries out the client's camera calls by turning a login handle into a session and passing the
 * call on to it. The handles, the active and free session lists, the search and the recording
 * rates live in Library(), shared between module objects. Login reuses a session from the free
 * list or makes one, then lists it as active and issues a handle; Logout moves it back to the free
 * list. Events, alarms and search replies return through static trampolines, which copy the
 * client's callback and user pointer under callbackMutex_ and make the call after releasing it.
 * Calls with an unknown handle mostly answer 0.
 */
#include "HttpCameraModule.h"

#include <cstring>

#include "DirectDrawPrimary.h"
#include "HttpCameraSession.h"
#include "LibraryState.h"
#include "ModuleClock.h"
#include "NetworkSettingsPacket.h"
#include "PtzCodes.h"
#include "SeriesTraits.h"

namespace bseries {

namespace {
constexpr RecordingRates kDefaultRecordingRates{3, 6, 10, 0};
constexpr int kEventBlockValue = 4;
// GetState's answer to this question is inverted: 1 means no recording is running.
constexpr unsigned kStateNotRecording = 1;
constexpr int kShortestRecordingSeconds = 5;

// The client asks for ".asf" files; this module writes ".avi" files.
std::string AviPath(const char* path) {
  std::string text = path ? path : "";
  // Replaces each lower-case ".asf", wherever it stands in the path: "a.asf.asf" becomes
  // "a.avi.avi", while "a.ASF" stays as it is. Both endings have four characters, so at + 4 is the
  // first character after the replacement.
  for (size_t at = text.find(".asf"); at != std::string::npos; at = text.find(".asf", at + 4)) text.replace(at, 4, ".avi");
  return text;
}
}  // namespace

CHttpCameraModule::~CHttpCameraModule() {
  Library().search.ForgetReceiver(this);
  // Sessions outlive module objects: none may call back into this one afterwards.
  for (size_t index = 0;; ++index) {
    SessionPtr session = Library().active.GetAt(index);
    if (!session) break;
    session->ForgetModule(this);
  }
}

// Null when the handle names no session. The returned pointer shares ownership, so the session
// outlives the call using it even if another thread logs out meanwhile.
SessionPtr CHttpCameraModule::SessionOf(LoginHandle handle) { return Library().handles.Find(handle); }

// Answers 0 on every path, so the result does not tell whether the rates were stored. Login hands
// the stored rates to the sessions it creates, so Init has to come before the first Login for its
// options to count there.
int CHttpCameraModule::Init(char*, unsigned, unsigned, void* options) {
  // The L build takes its settings only on a display driver that can blit FOURCC surfaces and
  // stretch; elsewhere the frame-rate block stays unset.
  if constexpr (kUsesDirectDraw) {
    if (!HasDirectDrawBlit()) return 0;
  }
  RecordingRates rates = kDefaultRecordingRates;
  // options, when given, must point to at least sizeof(RecordingRates) readable bytes. Copying
  // them asks for no particular alignment.
  if (options) std::memcpy(&rates, options, sizeof rates);
  Library().SetRates(rates);
  return 0;
}

int CHttpCameraModule::SetSearchCallBack(DeviceCallBack callback, void* user) {
  // A null callback is refused and leaves an earlier one in place.
  if (!callback) return 0;
  {
    std::lock_guard<std::mutex> hold(callbackMutex_);
    m_SearchCallBack = callback;
    m_SearchUser = user;
  }
  // Registered after the callback is stored, so that a reply arriving at once already finds it.
  Library().search.SetReceiver(&CHttpCameraModule::SearchTrampoline, this);
  return 1;
}

int CHttpCameraModule::SearchDevice() { return Library().search.Send(0); }

LoginHandle CHttpCameraModule::Login(const char* address, const char* user, const char* password,
                                     unsigned short port, char*) {
  LibraryState& library = Library();
  SessionPtr session;
  while ((session = library.free.GetAt(0, nullptr, true))) {
    // The closed login's handle answered until now: whatever was set through it since its
    // Logout goes, so the new login starts clean, and a call still under way through the old
    // handle reaches nothing of the new login. A session listed twice (two logouts of one
    // login at once) is taken over once.
    if (session->TakeOver([&] { library.handles.Retire(session); })) break;
  }
  // Reached without a session only when the free list had none that could be taken over.
  if (!session) session = std::make_shared<CHttpCameraSession>(library.Rates());
  // A failed login drops the session; no handle ever named it.
  if (session->Login(user, password, address, port) != 1) return 0;
  // Set before the session joins the active list, so that whoever finds it there does not see the
  // time of an earlier login.
  session->lastKeepAliveSecond = clock::NowSeconds();
  library.active.Add(session);
  // Issued last: by the time the client has a handle, its session is logged in and listed.
  return library.handles.Issue(session);
}

int CHttpCameraModule::Logout(LoginHandle handle) {
  uint32_t generation = 0;
  LibraryState& library = Library();
  SessionPtr session = library.handles.Find(handle, &generation);
  if (!session) return 0;
  // The generation found with the handle goes along, tying the close to that login. The handle is
  // not retired here; Login does that when it takes the session over. The session leaves the
  // active list before it enters the free one, where a Login on another thread may pick it up.
  return session->CloseLogin(generation, [&] {
    library.active.Remove(session);
    library.free.Add(session);
  }) ? 1 : 0;
}

int CHttpCameraModule::SetReconnect(LoginHandle handle, unsigned seconds) {
  SessionPtr session = SessionOf(handle);
  if (!session) return 0;
  session->SetReconnect(seconds);
  return 1;
}

int CHttpCameraModule::RealPlay(LoginHandle handle, void* window) {
  uint32_t generation = 0;
  SessionPtr session = Library().handles.Find(handle, &generation);
  return session ? session->RealPlay(static_cast<HWND>(window), generation) : 0;
}

// Stopping the picture also ends the login: on success the answer is Logout's, and the client has
// to log in again to play. When the session refuses the stop, the login stays.
int CHttpCameraModule::StopRealPlay(LoginHandle handle) {
  uint32_t generation = 0;
  SessionPtr session = Library().handles.Find(handle, &generation);
  if (!session || !session->StopRealPlay(generation)) return 0;
  return Logout(handle);
}

int CHttpCameraModule::SetDrawWnd(LoginHandle handle, void* window) {
  SessionPtr session = SessionOf(handle);
  if (!session) return 0;
  session->SetDrawWnd(static_cast<HWND>(window));
  return 1;
}

// The callback belongs to the module object, not to the login: setting it for a second handle
// replaces it for the first as well. Only the channel and the trampoline are registered with the
// session. A null callback is refused.
int CHttpCameraModule::SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  uint32_t generation = 0;
  SessionPtr session = Library().handles.Find(handle, &generation);
  if (!session || !callback) return 0;
  {
    std::lock_guard<std::mutex> hold(callbackMutex_);
    m_EventCallBack = callback;
    m_EventUser = user;
  }
  // The trampoline gets the module as its target, which is why the destructor has active sessions
  // forget it.
  return session->SetEventTarget(channel, &CHttpCameraModule::EventTrampoline, this, generation) ? 1 : 0;
}

// Unlike SetEventCallBack this accepts a null callback, after which AlarmTrampoline drops the
// alarms of all this module's logins.
int CHttpCameraModule::SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  uint32_t generation = 0;
  SessionPtr session = Library().handles.Find(handle, &generation);
  if (!session) return 0;
  {
    std::lock_guard<std::mutex> hold(callbackMutex_);
    m_MessageCallBack = callback;
    m_MessageUser = user;
  }
  return session->SetAlarmTarget(channel, &CHttpCameraModule::AlarmTrampoline, this, generation) ? 1 : 0;
}

int CHttpCameraModule::PTZControl(LoginHandle handle, unsigned command, unsigned) {
  SessionPtr session = SessionOf(handle);
  if (!session) return 0;
  const int operation = PtzOperationForApiCommand(command);
  int result;
  // A command without a matching operation is answered with 0 and nothing reaches the session.
  if (operation == kNoPtzOperation) return 0;
  // Patrol has a session call of its own that takes on or off as 1 or 0; the other operations
  // share PtzCommand.
  if (operation == kPatrolOnOperation || operation == kPatrolOffOperation)
    result = session->PtzPatrol(operation == kPatrolOnOperation ? 1 : 0);
  else
    result = session->PtzCommand(operation, 1, 1);
  return result > 0 ? 1 : 0;
}

int CHttpCameraModule::PTZPreset(LoginHandle handle, unsigned action, unsigned preset) {
  SessionPtr session = SessionOf(handle);
  if (!session) return 0;
  // Other actions do nothing and still answer 1: the client's preset marks rely on that answer.
  if (action != PTZ_PRESET_GOTO && action != PTZ_PRESET_SET) return 1;
  const int operation = action == PTZ_PRESET_GOTO ? kPtzOperationGoToPreset : kPtzOperationSetPreset;
  // The session's positive results become 1; zero and negative ones become 0.
  return session->PtzCommand(operation, preset, 1) > 0 ? 1 : 0;
}

int CHttpCameraModule::TransPTZ(LoginHandle handle, char*, unsigned) { return SessionOf(handle) ? 1 : 0; }

int CHttpCameraModule::SetMute(LoginHandle handle, unsigned channel, unsigned mute) {
  SessionPtr session = SessionOf(handle);
  return session ? session->SetMute(channel, mute) : 0;
}

int CHttpCameraModule::GetMute(LoginHandle handle, unsigned, unsigned*) { return SessionOf(handle) ? 1 : 0; }

int CHttpCameraModule::GetState(LoginHandle handle, unsigned what, int* state) {
  SessionPtr session = SessionOf(handle);
  if (!session) return 0;
  // Other questions, or a null state, still answer 1 but leave *state unwritten, so the caller
  // should set it beforehand.
  if (what == kStateNotRecording && state) *state = session->Recording() ? 0 : 1;
  return 1;
}

int CHttpCameraModule::StartRecord(LoginHandle handle, char* path, unsigned, unsigned, int seconds) {
  SessionPtr session = SessionOf(handle);
  if (!session || !path) return 0;
  // Shorter times, including 0 and negative ones, are raised to the minimum: 2 becomes 5, while 60
  // stays 60.
  return session->StartRecord(AviPath(path), seconds < kShortestRecordingSeconds ? kShortestRecordingSeconds : seconds);
}

int CHttpCameraModule::StopRecord(LoginHandle handle) {
  SessionPtr session = SessionOf(handle);
  return session ? session->StopRecord() : 0;
}

int CHttpCameraModule::CaptureJPEGPicture(LoginHandle handle, char* path) {
  SessionPtr session = SessionOf(handle);
  return session ? session->CaptureJPEGPicture(path) : 0;
}

int CHttpCameraModule::StartVoiceCom(LoginHandle handle, unsigned, DeviceCallBack, void*) {
  SessionPtr session = SessionOf(handle);
  return session ? session->StartVoiceCom() : 0;
}

int CHttpCameraModule::StopVoiceCom(LoginHandle handle) {
  SessionPtr session = SessionOf(handle);
  return session ? session->StopVoiceCom() : 0;
}

int CHttpCameraModule::SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  // A handle that names a session wins; the search route below is tried only when none is found.
  if (SessionPtr session = SessionOf(handle)) return session->SetConfig(type, record, size);
  // The network settings of a camera found by search need no login: a handle below the login
  // range (the dispatcher passes the series letter) means "no session".
  if (handle < kFirstLoginHandle && type == CFG_NETWORK && record)
    return SendNetworkConfig(Library().search, *static_cast<const NetworkConfig*>(record));
  return 0;
}

int CHttpCameraModule::GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  SessionPtr session = SessionOf(handle);
  return session ? session->GetConfig(type, record, size) : 0;
}

int CHttpCameraModule::GetPlayRate(LoginHandle handle, int* rate, int* second) {
  SessionPtr session = SessionOf(handle);
  if (!session) return 0;
  // Taken even when rate is null; both output pointers are optional.
  const int taken = session->TakeRate();
  if (rate) *rate = taken;
  if (second) *second = 0;
  return 1;
}

// The empty text is a literal: never null, valid for good and not to be freed by the client.
const char* CHttpCameraModule::GetErrorMsg(unsigned) { return ""; }

void CHttpCameraModule::EventTrampoline(int channel, DeviceEventRecord* record, int, int, CHttpCameraModule* module) {
  if (!module || !record) return;
  DeviceCallBack callback;
  void* user;
  {
    // The lock covers only the copying. callbackMutex_ is not recursive, so a client that sets a
    // callback from inside its own callback would deadlock if the lock were still held during the
    // call.
    std::lock_guard<std::mutex> hold(module->callbackMutex_);
    callback = module->m_EventCallBack;
    user = module->m_EventUser;
  }
  if (!callback) return;
  // The client reads the state from the code alone; the value is always 4.
  DeviceEventBlock block{channel, record->eventCode, record, kEventBlockValue};
  // The block is on this stack frame, so the client must copy what it wants to keep before
  // returning.
  callback(kSeriesLetter, &block, user);
}

void CHttpCameraModule::AlarmTrampoline(int channel, int alarmType, void* data, int length, CHttpCameraModule* module) {
  if (!module) return;
  DeviceCallBack callback;
  void* user;
  {
    std::lock_guard<std::mutex> hold(module->callbackMutex_);
    callback = module->m_MessageCallBack;
    user = module->m_MessageUser;
  }
  if (!callback) return;
  // The user pointer travels twice, inside the block and as the callback's last argument. data is
  // passed on as received, not copied.
  DeviceAlarmBlock block{channel, alarmType, data, length, user};
  callback(kSeriesLetter, &block, user);
}

void CHttpCameraModule::SearchTrampoline(const SearchReply& reply, void* module) {
  auto* self = static_cast<CHttpCameraModule*>(module);
  if (!self) return;
  DeviceCallBack callback;
  void* user;
  {
    std::lock_guard<std::mutex> hold(self->callbackMutex_);
    callback = self->m_SearchCallBack;
    user = self->m_SearchUser;
  }
  if (!callback) return;
  // The block points into this copy, which lives for the call.
  SearchReply texts = reply;
  // The reserved items point to an empty string, so a client reading them as text does not meet a
  // null pointer.
  char empty[1] = {'\0'};
  DeviceSearchBlock block{};
  block.items[DeviceSearchBlock::kName] = texts.name;
  block.items[DeviceSearchBlock::kDeviceId] = texts.deviceId;
  block.items[DeviceSearchBlock::kAddress] = texts.address;
  block.items[DeviceSearchBlock::kPort] = texts.port;
  block.items[DeviceSearchBlock::kReserved4] = empty;
  block.items[DeviceSearchBlock::kReserved5] = empty;
  // The items are char pointers, so raw1, raw2 and flag are cast; what they hold is passed on
  // unconverted.
  block.items[DeviceSearchBlock::kRaw6] = reinterpret_cast<char*>(texts.raw1);
  block.items[DeviceSearchBlock::kRaw7] = reinterpret_cast<char*>(texts.raw2);
  block.items[DeviceSearchBlock::kMask] = texts.mask;
  block.items[DeviceSearchBlock::kGateway] = texts.gateway;
  block.items[DeviceSearchBlock::kDns] = texts.dns;
  block.items[DeviceSearchBlock::kFlag] = reinterpret_cast<char*>(texts.flag);
  callback(kSeriesLetter, &block, user);
}

}  // namespace bseries
