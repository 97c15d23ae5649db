/*
 * Puts a class in front of the Qiv_ device functions. Login is the one method with steps of its
 * own: it opens a session, reads the device's identity record and keeps the session only when the
 * brand field matches kDeviceBrandWord. The other methods hand their arguments on unchecked and
 * return the module's result as it is, so testing handles, pointers and sizes is up to the caller.
 */
#include "panelkit/records/CTRXM_SDKSet.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "QivApi.h"

namespace {

// Copies a text field of a device record, at most maxLength characters, always terminated.
void CopyField(char* out, const char* field, size_t fieldSize, size_t maxLength) {
  // The field may fill its array without a terminator, so the scan stops at the smaller of the two
  // limits. A full 16-byte field with maxLength 31 copies 16 characters and puts the terminator at
  // out[16]. out therefore needs room for maxLength + 1 bytes.
  const size_t length = strnlen(field, fieldSize < maxLength ? fieldSize : maxLength);
  std::memcpy(out, field, length);
  out[length] = '\0';
}

// Compares without regard to case by lowering the device's text only, so kDeviceBrandWord itself
// has to be in lower case to match. The text is cut to 31 characters first, and an empty brand
// field is refused whatever the word is.
bool IsBrandWord(const char* brandField, size_t fieldSize) {
  char brand[32];
  CopyField(brand, brandField, fieldSize, sizeof brand - 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (char* c = brand; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return brand[0] != '\0' && std::strcmp(brand, kDeviceBrandWord) == 0;
}

}  // namespace

CTRXM_SDKSet::~CTRXM_SDKSet() = default;

// Returns a handle only for a session that is still open. A failed Qiv_Login gives back the
// module's own value, while a device whose identity cannot be read or whose brand does not match
// gives 0. The caller ends a session it received with Logout; the refused ones are ended here.
LoginHandle CTRXM_SDKSet::Login(char letter, const char* address, const char* user,
                                const char* password, unsigned short port, char* modelOut) {
  // The module gets a word of its own, never the caller's buffer.
  std::uint32_t extra = 0;
  const LoginHandle handle =
      Qiv_Login(letter, address, user, password, port, reinterpret_cast<char*>(&extra));
  // The signed cast catches negative results even if the handle type is unsigned: 0xFFFFFFFF reads
  // as -1 and is returned as a failure.
  if (static_cast<std::int32_t>(handle) <= 0) return handle;

  // Zeroed first, so a field the module leaves unfilled reads as empty text.
  DeviceIdentity identity{};
  if (Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identity, sizeof identity) <= 0) {
    // The caller gets 0 and never sees this handle, so without the logout here nobody could close
    // the session.
    Qiv_Logout(handle);
    return 0;
  }
  // Runs before the brand test, so modelOut holds the model text even when the device is then
  // refused. It stays untouched when the login or the identity read fails. The buffer needs
  // kMaxModelText + 1 bytes.
  if (modelOut) CopyField(modelOut, identity.modelCode, sizeof identity.modelCode, kMaxModelText);
  if (!IsBrandWord(identity.brand, sizeof identity.brand)) {
    Qiv_Logout(handle);
    return 0;
  }
  return handle;
}

int CTRXM_SDKSet::Init(char* address, unsigned port, unsigned value, void* options) {
  return Qiv_Init(address, port, value, options);
}
int CTRXM_SDKSet::Cleanup(unsigned letter) { return Qiv_Cleanup(letter); }
// user goes to the module as a bare pointer; nothing here copies or keeps what it points to, so
// the caller looks after its lifetime. The same holds for the other callback setters.
int CTRXM_SDKSet::SetSearchCallBack(unsigned letter, DeviceCallBack callback, void* user) {
  return Qiv_SetSearchCallBack(letter, callback, user);
}
int CTRXM_SDKSet::SearchDevice(unsigned letter) { return Qiv_SearchDevice(letter); }
int CTRXM_SDKSet::Logout(LoginHandle handle) { return Qiv_Logout(handle); }
int CTRXM_SDKSet::SetConnectTime(LoginHandle handle, unsigned seconds) {
  return Qiv_SetConnectTime(handle, seconds);
}
int CTRXM_SDKSet::SetReconnect(LoginHandle handle, unsigned seconds) {
  return Qiv_SetReconnect(handle, seconds);
}
int CTRXM_SDKSet::RealPlay(LoginHandle handle, void* window) { return Qiv_RealPlay(handle, window); }
int CTRXM_SDKSet::SetRealPlayMode(LoginHandle handle, unsigned a, int b, unsigned c, unsigned d) {
  return Qiv_SetRealPlayMode(handle, a, b, c, d);
}
int CTRXM_SDKSet::StopRealPlay(LoginHandle handle) { return Qiv_StopRealPlay(handle); }
int CTRXM_SDKSet::SetDrawWnd(LoginHandle handle, void* window) { return Qiv_SetDrawWnd(handle, window); }
// channel is unsigned and not range-checked. The -1 that AutoAllocRealChnNo gives when no channel
// is free would arrive as 4294967295, so test for it before calling.
int CTRXM_SDKSet::SetRealDataCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                      void* user) {
  return Qiv_SetRealDataCallBack(handle, channel, callback, user);
}
int CTRXM_SDKSet::SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                   void* user) {
  return Qiv_SetEventCallBack(handle, channel, callback, user);
}
int CTRXM_SDKSet::SetDecCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                 void* user) {
  return Qiv_SetDecCallBack(handle, channel, callback, user);
}
int CTRXM_SDKSet::SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                     void* user) {
  return Qiv_SetMessageCallBack(handle, channel, callback, user);
}
int CTRXM_SDKSet::SetDrawCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                  void* user) {
  return Qiv_SetDrawCallBack(handle, channel, callback, user);
}
int CTRXM_SDKSet::PTZControl(LoginHandle handle, unsigned command, unsigned speed) {
  return Qiv_PTZControl(handle, command, speed);
}
int CTRXM_SDKSet::PTZControlEx(LoginHandle handle, unsigned value) {
  return Qiv_PTZControlEx(handle, value);
}
int CTRXM_SDKSet::PTZPreset(LoginHandle handle, unsigned action, unsigned preset) {
  return Qiv_PTZPreset(handle, action, preset);
}
// length is not checked against data, so it must not exceed the bytes the caller really has there.
int CTRXM_SDKSet::TransPTZ(LoginHandle handle, char* data, unsigned length) {
  return Qiv_TransPTZ(handle, data, length);
}
int CTRXM_SDKSet::SetVolume(LoginHandle handle, unsigned what, int volume) {
  return Qiv_SetVolume(handle, what, volume);
}
// Nothing here gives the output a starting value, so look at the result before using it.
int CTRXM_SDKSet::GetVolume(LoginHandle handle, unsigned what, int* volume) {
  return Qiv_GetVolume(handle, what, volume);
}
int CTRXM_SDKSet::SetMute(LoginHandle handle, unsigned what, unsigned mute) {
  return Qiv_SetMute(handle, what, mute);
}
int CTRXM_SDKSet::GetMute(LoginHandle handle, unsigned what, unsigned* mute) {
  return Qiv_GetMute(handle, what, mute);
}
int CTRXM_SDKSet::GetState(LoginHandle handle, unsigned what, int* state) {
  return Qiv_GetState(handle, what, state);
}
// Starts from a letter, not a login handle, and returns the module's value without the sign test
// that Login makes.
LoginHandle CTRXM_SDKSet::Playback(unsigned letter, char* path, void* window) {
  return Qiv_Playback(letter, path, window);
}
int CTRXM_SDKSet::StopPlayback(LoginHandle handle) { return Qiv_StopPlayback(handle); }
int CTRXM_SDKSet::PlayBackControl(LoginHandle handle, unsigned command, int value, int* out) {
  return Qiv_PlayBackControl(handle, command, value, out);
}
int CTRXM_SDKSet::StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int c) {
  return Qiv_StartRecord(handle, path, a, b, c);
}
int CTRXM_SDKSet::StopRecord(LoginHandle handle) { return Qiv_StopRecord(handle); }
int CTRXM_SDKSet::CapturePicture(LoginHandle handle, char* path) {
  return Qiv_CapturePicture(handle, path);
}
int CTRXM_SDKSet::CaptureJPEGPicture(LoginHandle handle, char* path) {
  return Qiv_CaptureJPEGPicture(handle, path);
}
int CTRXM_SDKSet::SetPlayerBufNumber(LoginHandle handle, int count) {
  return Qiv_SetPlayerBufNumber(handle, count);
}
int CTRXM_SDKSet::SetAutoAdjust(LoginHandle handle) { return Qiv_SetAutoAdjust(handle); }
int CTRXM_SDKSet::GetAutoAdjust(LoginHandle handle) { return Qiv_GetAutoAdjust(handle); }
int CTRXM_SDKSet::StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback,
                                void* user) {
  return Qiv_StartVoiceCom(handle, channel, callback, user);
}
int CTRXM_SDKSet::StopVoiceCom(LoginHandle handle) { return Qiv_StopVoiceCom(handle); }
// length is signed and passed on as it is, so a negative value reaches the module too.
int CTRXM_SDKSet::VoiceComSendData(LoginHandle handle, unsigned char* data, int length,
                                   unsigned flags) {
  return Qiv_VoiceComSendData(handle, data, length, flags);
}
// out comes without a size, so the caller must provide a buffer large enough for what the module
// writes; GetSupportAttr and GetMediaAttr have the same rule.
int CTRXM_SDKSet::GetSDKVersion(unsigned letter, char* out) { return Qiv_GetSDKVersion(letter, out); }
int CTRXM_SDKSet::InputDrawData(LoginHandle handle, char* data, int a, int b) {
  return Qiv_InputDrawData(handle, data, a, b);
}
int CTRXM_SDKSet::ClearDrawData(LoginHandle handle, char* data, int a) {
  return Qiv_ClearDrawData(handle, data, a);
}
int CTRXM_SDKSet::SelectPic(LoginHandle handle, CPoint point) { return Qiv_SelectPic(handle, point); }
int CTRXM_SDKSet::MouseMove(LoginHandle handle, unsigned flags, CPoint point, CRect rect) {
  return Qiv_MouseMove(handle, flags, point, rect);
}
int CTRXM_SDKSet::EnablePic(LoginHandle handle, char* data, int a, int b) {
  return Qiv_EnablePic(handle, data, a, b);
}
int CTRXM_SDKSet::GetPicInfo(LoginHandle handle, int* a, int* b) { return Qiv_GetPicInfo(handle, a, b); }
// type decides which record the module expects, so record and size must belong to it, as
// CFG_DEVICE_IDENTITY goes with a DeviceIdentity and its sizeof in Login.
int CTRXM_SDKSet::SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  return Qiv_SetConfig(handle, type, record, size);
}
// Login counts a result of 0 or less from this same module call as a failed read.
int CTRXM_SDKSet::GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) {
  return Qiv_GetConfig(handle, type, record, size);
}
int CTRXM_SDKSet::GetPlayRate(LoginHandle handle, int* a, int* b) {
  return Qiv_GetPlayRate(handle, a, b);
}
int CTRXM_SDKSet::Upgrade(unsigned letter, void* data) { return Qiv_Upgrade(letter, data); }
int CTRXM_SDKSet::GetSupportAttr(LoginHandle handle, char* out) {
  return Qiv_GetSupportAttr(handle, out);
}
int CTRXM_SDKSet::PauseDecode(LoginHandle handle) { return Qiv_PauseDecode(handle); }
int CTRXM_SDKSet::ResumeDecode(LoginHandle handle) { return Qiv_ResumeDecode(handle); }
int CTRXM_SDKSet::GetMediaAttr(LoginHandle handle, char* out) { return Qiv_GetMediaAttr(handle, out); }
// Returns the module's pointer without making a copy, so a caller that wants to keep the text
// should copy it.
const char* CTRXM_SDKSet::GetErrorMsg(LoginHandle handle) { return Qiv_GetErrorMsg(handle); }
