/*
 * Puts the suite's device interface on top of VXSDK, for logins, pictures, PTZ, recording and
 * settings, and Scoutkit, for finding devices. Init opens a search handle and joins VXSDK, and
 * Cleanup undoes both. Most calls translate their arguments, pass them on and turn the result into
 * 1 or 0. For callbacks the object stores the client's function and user value, and registers a
 * static trampoline with itself as the user pointer; the trampoline reads the pair back, packs the
 * values into a block and calls the client. Callback registrations, login data and the error text
 * each have their own mutex.
 */
#include "VxSdkModule.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>

#include "DiagnosticQuery.h"
#include "ErrorTexts.h"
#include "HSeriesBlocks.h"
#include "ScoutkitLibrary.h"
#include "Scoutkits.h"
#include "VxSdkUsers.h"
#include "net/LocalAddresses.h"

namespace hseries {

namespace {

constexpr unsigned kSeriesNPort = 12107;
constexpr int kLocalAddressSlots = 10;

// Objects are numbered in the order they are made, across every series this library serves.
std::atomic<unsigned> g_instances{0};

// VXSDK reports success as VX_OK while the interface reports it as 1, so every other result code
// becomes 0 here and the code itself is lost unless the caller kept it.
int Succeeded(int result) { return result == VX_OK ? 1 : 0; }

// Saturates instead of wrapping. With a 32-bit unsigned, 4294967 seconds still gives 4294967000,
// while 4294968 would overflow and gives UINT_MAX.
unsigned Milliseconds(unsigned seconds) { return seconds > UINT_MAX / 1000 ? UINT_MAX : seconds * 1000; }

template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  // Clearing the whole field first ends the text with a zero and leaves no rest of a longer
  // earlier value. A 16-byte field takes at most 15 characters, and a null text leaves it empty.
  // The text must not point into the field itself, as it would be cleared before it is read.
  std::memset(field, 0, N);
  if (text) std::memcpy(field, text, strnlen(text, N - 1));
}

}  // namespace

// The atomic increment gives each object its own number even when two are made at once; the first
// gets 1. The number goes into the play mode and stays there until SetRealPlayMode replaces it.
CVxSdkModule::CVxSdkModule() : playMode_{++g_instances, 1, 0, 7} {}

// The identifiers have a gap after type 9: type 9 gives 0x1009, but type 10 gives 0x1010, not
// 0x100A.
unsigned CVxSdkModule::ConfigIdentifier(unsigned type) { return type <= 9 ? type + 0x1000 : type + 0x1006; }

// Commands also map in two ranges: 6 gives 0x3006, and 7 jumps to 0x3021.
unsigned CVxSdkModule::PtzCode(unsigned command) { return command <= 6 ? command + 0x3000 : command + 0x301A; }

// Both numberings are accepted: 0 becomes 0x3015 and 1 becomes 0x3016, while those two values
// themselves pass through unchanged instead of being shifted twice.
unsigned CVxSdkModule::PresetAction(unsigned action) {
  // The API's own values are VXSDK's already (0x3015 go to, 0x3016 set).
  return action == PTZ_PRESET_GOTO || action == PTZ_PRESET_SET ? action : action + 0x3015;
}

// --- Callback registrations -------------------------------------------------------------------

void CVxSdkModule::Store(Kind kind, DeviceCallBack callback, void* user) {
  // Function and user value change under one lock, so Read can't return a new function with an old
  // user value.
  std::lock_guard<std::mutex> hold(callbackMutex_);
  // Both tables are indexed by Kind, so their entries must stay in the order of its enumerators
  // and agree with the cases in Read.
  DeviceCallBack* callbacks[kKinds] = {&m_RealDataCallBack, &m_EventCallBack, &m_DecCallBack, &m_MessageCallBack,
                                       &m_DrawCallBack,     &m_VoiceCallBack, &m_SearchCallBack};
  void** users[kKinds] = {&m_RealDataUser, &m_EventUser, &m_DecUser, &m_MessageUser,
                          &m_DrawUser,     &m_VoiceUser, &m_SearchUser};
  *callbacks[kind] = callback;
  *users[kind] = user;
}

// Returns a copy, so the trampolines call the client with the lock already released. A callback
// may therefore register another one without deadlock, and a call already under way may still use
// the pair that was just replaced.
CVxSdkModule::Registration CVxSdkModule::Read(Kind kind) const {
  std::lock_guard<std::mutex> hold(callbackMutex_);
  switch (kind) {
    case kRealData: return {m_RealDataCallBack, m_RealDataUser};
    case kEvent: return {m_EventCallBack, m_EventUser};
    case kDecoder: return {m_DecCallBack, m_DecUser};
    case kMessage: return {m_MessageCallBack, m_MessageUser};
    case kDraw: return {m_DrawCallBack, m_DrawUser};
    case kVoice: return {m_VoiceCallBack, m_VoiceUser};
    default: return {m_SearchCallBack, m_SearchUser};
  }
}

// The user argument is the module that registered the trampoline, so that object must stay alive
// for as long as VXSDK can call. The client's own value comes from the stored registration and is
// handed over twice, in the block and as the last argument.
int __stdcall CVxSdkModule::RealDataTrampoline(unsigned channel, int type, void* data, int, int length,
                                               unsigned timeMs, void* user) {
  auto* module = static_cast<CVxSdkModule*>(user);
  if (!module) return 0;
  const Registration r = module->Read(kRealData);
  if (!r.callback) return 0;
  HSeriesRealDataBlock block{static_cast<int>(channel), type, data, length, timeMs, 0, r.user};
  r.callback(module->letter_, &block, r.user);
  return 0;
}

int __stdcall CVxSdkModule::EventTrampoline(unsigned channel, int code, void* detail, int value, void* user) {
  auto* module = static_cast<CVxSdkModule*>(user);
  if (!module) return 0;
  const Registration r = module->Read(kEvent);
  if (!r.callback) return 0;
  // The block's event part is filled by position: channel 2 with code 5 and value 9 arrives as {2,
  // 5, detail, 9}, followed by the user value.
  HSeriesEventBlock block{{static_cast<int>(channel), code, static_cast<DeviceEventRecord*>(detail), value}, r.user};
  r.callback(module->letter_, &block, r.user);
  return 0;
}

int __stdcall CVxSdkModule::DecoderTrampoline(unsigned channel, const VX_DecodedFrame* frame, void* user) {
  auto* module = static_cast<CVxSdkModule*>(user);
  if (!module) return 0;
  const Registration r = module->Read(kDecoder);
  if (!r.callback) return 0;
  // The frame is passed on as VXSDK's own pointer, without copying the picture.
  HSeriesDecoderBlock block{static_cast<int>(channel), frame, r.user};
  r.callback(module->letter_, &block, r.user);
  return 0;
}

int __stdcall CVxSdkModule::MessageTrampoline(unsigned channel, int type, void* data, int length, void* user) {
  auto* module = static_cast<CVxSdkModule*>(user);
  if (!module) return 0;
  const Registration r = module->Read(kMessage);
  if (!r.callback) return 0;
  HSeriesAlarmBlock block{static_cast<int>(channel), type, data, length, r.user};
  r.callback(module->letter_, &block, r.user);
  return 0;
}

int __stdcall CVxSdkModule::DrawTrampoline(unsigned channel, HDC dc, HWND window, int width, int height,
                                           unsigned frame, void* user) {
  auto* module = static_cast<CVxSdkModule*>(user);
  if (!module) return 0;
  const Registration r = module->Read(kDraw);
  if (!r.callback) return 0;
  HSeriesDrawBlock block{static_cast<int>(channel), dc, window, width, height, frame, r.user};
  r.callback(module->letter_, &block, r.user);
  return 0;
}

int __stdcall CVxSdkModule::SearchTrampoline(int kind, int size, ScoutDeviceRecord* record, void* user) {
  auto* module = static_cast<CVxSdkModule*>(user);
  if (!module) return 0;
  const Registration r = module->Read(kSearch);
  if (!r.callback) return 0;
  HSeriesSearchBlock block{kind, size, record, r.user};
  r.callback(module->letter_, &block, r.user);
  return 0;
}

// --- Start and end ----------------------------------------------------------------------------

int CVxSdkModule::Init(char* address, unsigned port, unsigned value, void*) {
  // The port decides the series letter that each trampoline passes to the client as its first
  // argument. Other ports leave the letter as it was.
  if (port == kSeriesNPort) letter_ = 'N';
  {
    std::lock_guard<std::mutex> hold(loginMutex_);
    CopyField(address_, address);
    initPort_ = port;
    initValue_ = value;
  }
  // Scoutkit is taken when the first object starts: without it there is no module to offer.
  const ScoutkitLibrary* scout = SharedScoutkit();
  if (!scout) return 0;
  // A repeated Init closes the earlier search handle before opening another, so the object holds
  // one at most.
  if (searchHandle_) {
    scout->close(searchHandle_);
    searchHandle_ = 0;
  }
  uint32_t handle = 0;
  // Both -1 and a zero handle count as failure, because zero is the value that means "no search
  // open" in the other methods.
  if (scout->open(address, port, static_cast<int>(value), &handle) == -1 || handle == 0) return 0;
  searchHandle_ = handle;
  // The flag makes an object join once however often Init runs, so the single LeaveVxSdk in
  // Cleanup balances it.
  if (!joinedVxSdk_) joinedVxSdk_ = JoinVxSdk();
  if (!joinedVxSdk_) {
    // Without VXSDK the start fails as a whole, so the search handle just opened is given back.
    scout->close(searchHandle_);
    searchHandle_ = 0;
    return 0;
  }
  return 1;
}

// Each part is undone only if it was done and then marked as gone, so a second call, or one
// without Init, does nothing and still returns 1.
int CVxSdkModule::Cleanup() {
  if (joinedVxSdk_) {
    LeaveVxSdk();
    joinedVxSdk_ = false;
  }
  if (searchHandle_) {
    if (const ScoutkitLibrary* scout = SharedScoutkit()) scout->close(searchHandle_);
    searchHandle_ = 0;
  }
  return 1;
}

// --- Search -----------------------------------------------------------------------------------

int CVxSdkModule::SetSearchCallBack(DeviceCallBack callback, void* user) {
  // A null callback is refused before anything is stored, so it leaves the earlier registration
  // working and can't be used to remove it.
  if (!callback) return 0;
  Store(kSearch, callback, user);
  const ScoutkitLibrary* scout = SharedScoutkit();
  // The trampoline is set on the current search handle, so Init has to succeed first. Before that
  // the pair is stored but the method returns 0.
  return scout && searchHandle_ && scout->setCallback(searchHandle_, &SearchTrampoline, this) == 0 ? 1 : 0;
}

int CVxSdkModule::SearchDevice() {
  const ScoutkitLibrary* scout = SharedScoutkit();
  // Returns 1 even when there is nothing to search with, so the result doesn't tell whether a
  // search was started.
  if (!scout || !searchHandle_) return 1;
  std::vector<std::string> addresses = wvnet::AdapterAddresses(kLocalAddressSlots);
  const std::string primary = wvnet::HostNameAddress();
  if (!primary.empty()) {
    // The host name's address takes the first place, replacing what was there: adapters A and B
    // with primary C give C and B.
    if (addresses.empty()) addresses.push_back(primary);
    else addresses[0] = primary;
  }
  // Sixteen bytes hold a dotted IPv4 address of up to 15 characters and its ending zero.
  char slots[kLocalAddressSlots][16] = {};
  wvnet::FillAddressSlots(addresses, slots, kLocalAddressSlots);
  scout->setLocalAddresses(slots, 1);
  scout->search(searchHandle_);
  return 1;
}

// --- Logins and live pictures -----------------------------------------------------------------

LoginHandle CVxSdkModule::Login(const char* address, const char* user, const char* password, unsigned short port,
                                char* extra) {
  // Local copies let VXSDK log in without the lock held, so a slow login doesn't block other users
  // of these fields and a parallel Login can't change the texts midway. The sizes come from the
  // fields, so each memcpy fits.
  char account[sizeof account_], secret[sizeof password_], host[sizeof address_];
  {
    std::lock_guard<std::mutex> hold(loginMutex_);
    CopyField(account_, user);
    CopyField(password_, password);
    CopyField(address_, address);
    loginPort_ = port;
    std::memcpy(account, account_, sizeof account);
    std::memcpy(secret, password_, sizeof secret);
    std::memcpy(host, address_, sizeof host);
  }
  const LoginHandle handle = VX_SDK_Login(host, account, secret, port, extra);
  // Only the local copy is cleared. The field keeps the password because GetConfig needs it for
  // the diagnostic query.
  SecureZeroMemory(secret, sizeof secret);
  if (handle != 0) VX_SDK_SetDisplayCallback(handle, 1);
  return handle;
}

int CVxSdkModule::Logout(LoginHandle handle) { return Succeeded(VX_SDK_Logout(handle)); }

int CVxSdkModule::SetConnectTime(LoginHandle handle, unsigned seconds) {
  return Succeeded(VX_SDK_SetConnectTime(handle, Milliseconds(seconds)));
}

int CVxSdkModule::SetReconnect(LoginHandle handle, unsigned seconds) {
  return Succeeded(VX_SDK_SetReconnect(handle, Milliseconds(seconds)));
}

int CVxSdkModule::RealPlay(LoginHandle handle, void* window) {
  // Uses the play mode as it stands now, so SetRealPlayMode has to be called before this to have
  // an effect on the start.
  return Succeeded(VX_SDK_RealPlay(handle, static_cast<HWND>(window), &playMode_));
}

int CVxSdkModule::SetRealPlayMode(unsigned a, int b, unsigned c, unsigned d) {
  // Only the low byte of d is kept: 0x107 becomes 7.
  playMode_ = VX_PlayMode{a, static_cast<uint32_t>(b), c, static_cast<uint8_t>(d & 0xFF)};
  return 1;
}

int CVxSdkModule::StopRealPlay(LoginHandle handle) { return Succeeded(VX_SDK_StopRealPlay(handle)); }

int CVxSdkModule::SetDrawWnd(LoginHandle handle, void* window) {
  return Succeeded(VX_SDK_SetDrawWnd(handle, static_cast<HWND>(window)));
}

int CVxSdkModule::SetRealDataCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  if (!callback) return 0;
  // Stored before VXSDK learns of the trampoline, so a picture that arrives at once finds its
  // callback. The object has one pair per kind, not per channel: registering channel 2 with
  // another function also redirects channel 1.
  Store(kRealData, callback, user);
  return Succeeded(VX_SDK_SetRealDataCallBack(handle, channel, &RealDataTrampoline, this));
}

int CVxSdkModule::SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  if (!callback) return 0;
  Store(kEvent, callback, user);
  return Succeeded(VX_SDK_SetEventCallBack(handle, channel, &EventTrampoline, this));
}

int CVxSdkModule::SetDecCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  if (!callback) return 0;
  Store(kDecoder, callback, user);
  return Succeeded(VX_SDK_SetDecCallBack(handle, channel, &DecoderTrampoline, this));
}

int CVxSdkModule::SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  if (!callback) return 0;
  Store(kMessage, callback, user);
  return Succeeded(VX_SDK_SetMessageCallBack(handle, channel, &MessageTrampoline, this));
}

int CVxSdkModule::SetDrawCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  if (!callback) return 0;
  Store(kDraw, callback, user);
  return Succeeded(VX_SDK_SetDrawCallBack(handle, channel, &DrawTrampoline, this));
}

// --- PTZ ----------------------------------------------------------------------------------------

int CVxSdkModule::PTZControl(LoginHandle handle, unsigned command, unsigned speed) {
  return Succeeded(VX_SDK_PTZControl(handle, PtzCode(command), speed));
}

int CVxSdkModule::PTZControlEx(LoginHandle handle, unsigned value) {
  return Succeeded(VX_SDK_PTZControlEx(handle, value));
}

int CVxSdkModule::PTZPreset(LoginHandle handle, unsigned action, unsigned preset) {
  // VXSDK's result is dropped, so the caller gets 1 even if the preset command failed. TransPTZ
  // does the same.
  VX_SDK_PTZPreset(handle, PresetAction(action), preset);
  return 1;
}

int CVxSdkModule::TransPTZ(LoginHandle handle, char* data, unsigned length) {
  VX_SDK_TransPTZ(handle, data, length);
  return 1;
}

// --- Sound, state and talk -----------------------------------------------------------------------

int CVxSdkModule::SetVolume(LoginHandle handle, unsigned what, int volume) {
  return Succeeded(VX_SDK_SetVolume(handle, what, volume));
}

int CVxSdkModule::GetVolume(LoginHandle handle, unsigned what, int* volume) {
  return Succeeded(VX_SDK_GetVolume(handle, what, volume));
}

int CVxSdkModule::SetMute(LoginHandle handle, unsigned what, unsigned mute) {
  return Succeeded(VX_SDK_SetMute(handle, what, mute));
}

int CVxSdkModule::GetMute(LoginHandle handle, unsigned what, unsigned* mute) {
  return Succeeded(VX_SDK_GetMute(handle, what, mute));
}

int CVxSdkModule::GetState(LoginHandle handle, unsigned what, int* state) {
  return Succeeded(VX_SDK_GetState(handle, what, state));
}

// Unlike the Set methods for callbacks, this accepts a null callback, and the result depends on
// VXSDK alone.
int CVxSdkModule::StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) {
  // Kept, but VXSDK gets no voice callback: the devices send no sound to listen to.
  Store(kVoice, callback, user);
  return Succeeded(VX_SDK_StartVoiceCom(handle, channel, nullptr, nullptr));
}

int CVxSdkModule::StopVoiceCom(LoginHandle handle) { return Succeeded(VX_SDK_StopVoiceCom(handle)); }

int CVxSdkModule::VoiceComSendData(LoginHandle handle, unsigned char* data, int length, unsigned flags) {
  return Succeeded(VX_SDK_VoiceComSendData(handle, data, length, flags));
}

// --- Playback, recording and snapshots ------------------------------------------------------------

LoginHandle CVxSdkModule::Playback(char* path, void* window) {
  // The playback handle itself (0 failure), as the interface promises: a "1 on success" would
  // leave the caller nothing to control the playback with.
  return VX_SDK_Playback(path, static_cast<HWND>(window));
}

int CVxSdkModule::StopPlayback(LoginHandle handle) { return Succeeded(VX_SDK_StopPlayback(handle)); }

int CVxSdkModule::PlayBackControl(LoginHandle handle, unsigned command, int value, int* out) {
  return Succeeded(VX_SDK_PlayBackControl(handle, command, value, out));
}

int CVxSdkModule::StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int seconds) {
  // The raw code is kept for GetErrorMsg. StopRecord writes the same field, so the reason for a
  // failed start must be read before the next stop.
  lastRecordResult_ = VX_SDK_StartRecord(handle, path, a, b, seconds);
  return Succeeded(lastRecordResult_);
}

int CVxSdkModule::StopRecord(LoginHandle handle) {
  lastRecordResult_ = VX_SDK_StopRecord(handle);
  return Succeeded(lastRecordResult_);
}

int CVxSdkModule::CapturePicture(LoginHandle handle, char* path) {
  return Succeeded(VX_SDK_CapturePicture(handle, path));
}

int CVxSdkModule::CaptureJPEGPicture(LoginHandle handle, char* path) {
  return Succeeded(VX_SDK_CaptureJPEGPicture(handle, path));
}

int CVxSdkModule::SetPlayerBufNumber(LoginHandle handle, int count) {
  return Succeeded(VX_SDK_SetPlayerBufNumber(handle, count));
}

int CVxSdkModule::SetAutoAdjust(LoginHandle handle) { return Succeeded(VX_SDK_SetAutoAdjust(handle)); }
int CVxSdkModule::GetAutoAdjust(LoginHandle handle) { return Succeeded(VX_SDK_GetAutoAdjust(handle)); }

// --- Drawing and picture queries ------------------------------------------------------------------

int CVxSdkModule::GetSDKVersion(char* out) { return Succeeded(VX_SDK_GetSDKVersion(out)); }

int CVxSdkModule::InputDrawData(LoginHandle handle, char* data, int a, int b) {
  return Succeeded(VX_SDK_InputDrawData(handle, data, a, b));
}

int CVxSdkModule::ClearDrawData(LoginHandle handle, char* data, int a) {
  return Succeeded(VX_SDK_ClearDrawData(handle, data, a));
}

int CVxSdkModule::SelectPic(LoginHandle handle, POINT point) {
  return Succeeded(VX_SDK_SelectPic(handle, point.x, point.y));
}

int CVxSdkModule::MouseMove(LoginHandle handle, unsigned flags, POINT point, RECT rect) {
  return Succeeded(VX_SDK_MouseMove(handle, flags, point.x, point.y, rect.left, rect.top, rect.right, rect.bottom));
}

int CVxSdkModule::EnablePic(LoginHandle handle, char* data, int a, int b) {
  return Succeeded(VX_SDK_EnablePic(handle, data, a, b));
}

int CVxSdkModule::GetPicInfo(LoginHandle handle, int* a, int* b) { return Succeeded(VX_SDK_GetPicInfo(handle, a, b)); }
int CVxSdkModule::GetPlayRate(LoginHandle handle, int* a, int* b) { return Succeeded(VX_SDK_GetPlayRate(handle, a, b)); }

int CVxSdkModule::GetPlayerHandle(LoginHandle handle, unsigned value) {
  return Succeeded(VX_SDK_GetPlayerHandle(handle, value));
}

int CVxSdkModule::Upgrade(void* data) { return Succeeded(VX_SDK_Upgrade(data)); }

int CVxSdkModule::GetSupportAttr(LoginHandle handle, char* out) {
  return Succeeded(VX_SDK_GetSupportAttr(handle, out));
}

int CVxSdkModule::PauseDecode(LoginHandle handle) { return Succeeded(VX_SDK_PauseDecode(handle)); }
int CVxSdkModule::ResumeDecode(LoginHandle handle) { return Succeeded(VX_SDK_ResumeDecode(handle)); }

int CVxSdkModule::GetMediaAttr(LoginHandle handle, char* out) { return Succeeded(VX_SDK_GetMediaAttr(handle, out)); }

// --- Settings -----------------------------------------------------------------------------------

void CVxSdkModule::PrepareRecord(unsigned identifier, void* record, unsigned size) const {
  // Two 32-bit values may be written below, so a record under 8 bytes is left alone, as is a null
  // one.
  if (!record || size < 2 * sizeof(uint32_t)) return;
  auto* values = static_cast<uint32_t*>(record);
  if (identifier == ConfigIdentifier(CFG_STREAM_ENCODE)) {
    // The stream in the caller's record is overwritten with the play mode's, so these settings
    // concern the stream chosen for live pictures. The resolution record gets the channel as well.
    values[1] = playMode_.stream;
  } else if (identifier == ConfigIdentifier(CFG_STREAM_RESOLUTION)) {
    values[1] = playMode_.stream;
    values[0] = playMode_.channel;
  }
}

int CVxSdkModule::SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  const unsigned identifier = ConfigIdentifier(type);
  PrepareRecord(identifier, record, size);
  return Succeeded(VX_SDK_SetConfig(handle, identifier, record, size));
}

int CVxSdkModule::GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  // This type never reaches VXSDK: the answer goes to a message box, the record stays untouched
  // and the result is 0 whether or not the query worked.
  if (type == CFG_ALARM) {
    char account[sizeof account_], secret[sizeof password_], host[sizeof address_];
    unsigned short port;
    {
      // Copied out so that the lock isn't held while the query waits for the network and for the
      // user to close the box. The host is the one last given to Init or Login, the port the one
      // from Login.
      std::lock_guard<std::mutex> hold(loginMutex_);
      std::memcpy(account, account_, sizeof account);
      std::memcpy(secret, password_, sizeof secret);
      std::memcpy(host, address_, sizeof host);
      port = loginPort_;
    }
    RunDiagnosticQuery(host, port, account, secret);
    SecureZeroMemory(secret, sizeof secret);
    return 0;
  }
  const unsigned identifier = ConfigIdentifier(type);
  PrepareRecord(identifier, record, size);
  return Succeeded(VX_SDK_GetConfig(handle, identifier, record, size));
}

// --- Errors -------------------------------------------------------------------------------------

const char* CVxSdkModule::GetErrorMsg(unsigned) {
  // The argument is ignored; the text is about the last StartRecord or StopRecord. The lock covers
  // writing the buffer, not the caller's reading of it.
  std::lock_guard<std::mutex> hold(errorMutex_);
  const unsigned code = static_cast<unsigned>(lastRecordResult_);
  const std::string text = ErrorText(code);
  // At least two hex digits, then the text: code 5 without a text gives "05:NULL". Longer results
  // are cut to the buffer.
  std::snprintf(errorText_, sizeof errorText_, "%02x:%s", code, text.empty() ? "NULL" : text.c_str());
  // Points into the object, so the text is good until the next call overwrites it or the object is
  // deleted.
  return errorText_;
}

}  // namespace hseries
