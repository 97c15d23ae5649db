/*
 * Puts VXSDK behind the CDeviceModule interface, with control going down and data coming back up.
 * Client calls enter through the overrides; what VXSDK and Scoutkit report enters through the
 * static trampolines. Callbacks, play mode and the last record result belong to the object, not to
 * a login. Library threads and client threads meet here, so the callbacks, the login values and
 * the error text each have a mutex.
 */
#pragma once
#include <mutex>

#include "DeviceModule.h"
#include "Scoutkit.h"
#include "VxSdk.h"

namespace hseries {

// The device module of series H (and N, initialised on port 12107): every operation goes to the
// VXSDK function of the same name, with the few conversions the devices need; the LAN search
// goes through Scoutkit. It has no threads of its own: VXSDK and Scoutkit call its trampolines
// on theirs, which pass the values on to the client's callbacks with the module's letter.
class CVxSdkModule : public CDeviceModule {
 public:
  CVxSdkModule();
  // Destroying the object does not give back its VXSDK count: a defaulted destructor only destroys
  // the members, so Cleanup has to run first.
  ~CVxSdkModule() override = default;

  // Without Scoutkit beside the module, Init fails before VX_SDK_Init is called.
  int Init(char* address, unsigned port, unsigned value, void* options) override;
  int Cleanup() override;
  int SetSearchCallBack(DeviceCallBack callback, void* user) override;
  int SearchDevice() override;
  LoginHandle Login(const char* address, const char* user, const char* password, unsigned short port,
                    char* extra) override;
  int Logout(LoginHandle handle) override;
  // Takes seconds where VXSDK takes milliseconds, as SetReconnect does: 5 is passed on as 5000.
  int SetConnectTime(LoginHandle handle, unsigned seconds) override;
  int SetReconnect(LoginHandle handle, unsigned seconds) override;
  int RealPlay(LoginHandle handle, void* window) override;
  // Takes no handle: the values are kept in the object's play-mode block, and a later RealPlay
  // hands them to VXSDK, so set them before it.
  int SetRealPlayMode(unsigned a, int b, unsigned c, unsigned d) override;
  int StopRealPlay(LoginHandle handle) override;
  int SetDrawWnd(LoginHandle handle, void* window) override;
  int SetRealDataCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int SetDecCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int SetDrawCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int PTZControl(LoginHandle handle, unsigned command, unsigned speed) override;
  int PTZControlEx(LoginHandle handle, unsigned value) override;
  int PTZPreset(LoginHandle handle, unsigned action, unsigned preset) override;
  int TransPTZ(LoginHandle handle, char* data, unsigned length) override;
  int SetVolume(LoginHandle handle, unsigned what, int volume) override;
  int GetVolume(LoginHandle handle, unsigned what, int* volume) override;
  int SetMute(LoginHandle handle, unsigned what, unsigned mute) override;
  int GetMute(LoginHandle handle, unsigned what, unsigned* mute) override;
  int GetState(LoginHandle handle, unsigned what, int* state) override;
  LoginHandle Playback(char* path, void* window) override;
  int StopPlayback(LoginHandle handle) override;
  int PlayBackControl(LoginHandle handle, unsigned command, int value, int* out) override;
  int StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int seconds) override;
  int StopRecord(LoginHandle handle) override;
  int CapturePicture(LoginHandle handle, char* path) override;
  int CaptureJPEGPicture(LoginHandle handle, char* path) override;
  int SetPlayerBufNumber(LoginHandle handle, int count) override;
  int SetAutoAdjust(LoginHandle handle) override;
  int GetAutoAdjust(LoginHandle handle) override;
  int StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int StopVoiceCom(LoginHandle handle) override;
  int VoiceComSendData(LoginHandle handle, unsigned char* data, int length, unsigned flags) override;
  int GetSDKVersion(char* out) override;
  int InputDrawData(LoginHandle handle, char* data, int a, int b) override;
  int ClearDrawData(LoginHandle handle, char* data, int a) override;
  int SelectPic(LoginHandle handle, POINT point) override;
  int MouseMove(LoginHandle handle, unsigned flags, POINT point, RECT rect) override;
  int EnablePic(LoginHandle handle, char* data, int a, int b) override;
  int GetPicInfo(LoginHandle handle, int* a, int* b) override;
  int SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override;
  int GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override;
  int GetPlayRate(LoginHandle handle, int* a, int* b) override;
  int GetPlayerHandle(LoginHandle handle, unsigned value) override;
  int Upgrade(void* data) override;
  int GetSupportAttr(LoginHandle handle, char* out) override;
  int PauseDecode(LoginHandle handle) override;
  int ResumeDecode(LoginHandle handle) override;
  int GetMediaAttr(LoginHandle handle, char* out) override;
  const char* GetErrorMsg(unsigned value) override;

  char Letter() const { return letter_; }
  const VX_PlayMode& PlayMode() const { return playMode_; }

  // VXSDK's configuration identifier for a config type.
  static unsigned ConfigIdentifier(unsigned type);
  // VXSDK's PTZ code for an API command, and its preset action for an API action.
  static unsigned PtzCode(unsigned command);
  // Action 0 becomes 12309 and 1 becomes 12310; 12309 and 12310 themselves pass through unchanged.
  static unsigned PresetAction(unsigned action);

 private:
  // kKinds stays last, so that it equals the number of kinds before it, 7.
  enum Kind { kRealData, kEvent, kDecoder, kMessage, kDraw, kVoice, kSearch, kKinds };
  // Read returns this pair by value, so a later Store cannot change half of what the caller holds.
  struct Registration {
    DeviceCallBack callback;
    void* user;
  };

  // There is no handle among the arguments, so a registration cannot be told apart by login, only
  // by kind.
  void Store(Kind kind, DeviceCallBack callback, void* user);
  Registration Read(Kind kind) const;
  // Sets the values of a type 4 or 8 record that come from the play-mode block.
  void PrepareRecord(unsigned identifier, void* record, unsigned size) const;

  // The trampolines are static because a C callback pointer carries no object. Their parameters
  // and __stdcall must match the library's pointer types, or a 32-bit caller and callee disagree
  // about the stack.
  static int __stdcall RealDataTrampoline(unsigned channel, int type, void* data, int reserved, int length,
                                          unsigned timeMs, void* user);
  static int __stdcall EventTrampoline(unsigned channel, int code, void* detail, int value, void* user);
  static int __stdcall DecoderTrampoline(unsigned channel, const VX_DecodedFrame* frame, void* user);
  static int __stdcall MessageTrampoline(unsigned channel, int type, void* data, int length, void* user);
  static int __stdcall DrawTrampoline(unsigned channel, HDC dc, HWND window, int width, int height, unsigned frame,
                                      void* user);
  static int __stdcall SearchTrampoline(int kind, int size, ScoutDeviceRecord* record, void* user);

  mutable std::mutex callbackMutex_;  // a callback and its user value are set and read together
  uint32_t searchHandle_ = 0;
  // LeaveVxSdk lowers the count without knowing who calls, so this tells whether the object has a
  // count of its own to give back.
  bool joinedVxSdk_ = false;
  // Has no initialiser here, so its starting values must come from VX_PlayMode or the constructor.
  // The first value starts as the object's number: 1 for the first H object, 6 for an N object
  // made after five.
  VX_PlayMode playMode_;
  // GetErrorMsg builds its text from this; while it is 0 the text is "00:NULL".
  int lastRecordResult_ = 0;
  char letter_ = 'H';

  mutable std::mutex loginMutex_;
  char account_[32] = {};
  char password_[32] = {};
  char address_[30] = {};
  unsigned short loginPort_ = 0;
  unsigned initPort_ = 0;
  unsigned initValue_ = 0;

  std::mutex errorMutex_;
  // GetErrorMsg returns a bare pointer, so its text needs storage that outlives the call; this
  // buffer lasts as long as the object.
  char errorText_[160] = {};
};

}  // namespace hseries
