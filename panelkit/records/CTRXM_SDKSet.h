#pragma once
// The main client's road to the device API: one static method for each Qiv_* function but
// Qiv_GetPlayerHandle, passing its arguments unchanged and returning the result. Login adds the
// identity check: a device must report the system's brand word. Stateless; any thread.
#include "DeviceModule.h"
#include "mfc/core/CPoint.h"
#include "mfc/core/CRect.h"
#include "panelkit/PanelkitApi.h"

class PANELKIT_API CTRXM_SDKSet {
 public:
  // Longest model code copied to Login's modelOut (which must hold 32 bytes).
  enum : int { kMaxModelText = 31 };

  CTRXM_SDKSet() = default;
  virtual ~CTRXM_SDKSet();

  static int Init(char* address, unsigned port, unsigned value, void* options);
  static int Cleanup(unsigned letter);
  static int SetSearchCallBack(unsigned letter, DeviceCallBack callback, void* user);
  static int SearchDevice(unsigned letter);
  // The login handle when the device's identity record names the brand word (in any letter
  // case); 0 when the login, the identity read or the check fails; a module's negative result
  // unchanged. A login that fails the check is logged out. modelOut (null, or 32 bytes)
  // receives the model code whenever the identity record was read.
  static LoginHandle Login(char letter, const char* address, const char* user,
                           const char* password, unsigned short port, char* modelOut);
  static int Logout(LoginHandle handle);
  static int SetConnectTime(LoginHandle handle, unsigned seconds);
  static int SetReconnect(LoginHandle handle, unsigned seconds);
  static int RealPlay(LoginHandle handle, void* window);
  static int SetRealPlayMode(LoginHandle handle, unsigned a, int b, unsigned c, unsigned d);
  static int StopRealPlay(LoginHandle handle);
  static int SetDrawWnd(LoginHandle handle, void* window);
  static int SetRealDataCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  static int SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  static int SetDecCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  static int SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  static int SetDrawCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  static int PTZControl(LoginHandle handle, unsigned command, unsigned speed);
  static int PTZControlEx(LoginHandle handle, unsigned value);
  static int PTZPreset(LoginHandle handle, unsigned action, unsigned preset);
  static int TransPTZ(LoginHandle handle, char* data, unsigned length);
  static int SetVolume(LoginHandle handle, unsigned what, int volume);
  static int GetVolume(LoginHandle handle, unsigned what, int* volume);
  static int SetMute(LoginHandle handle, unsigned what, unsigned mute);
  static int GetMute(LoginHandle handle, unsigned what, unsigned* mute);
  static int GetState(LoginHandle handle, unsigned what, int* state);
  static LoginHandle Playback(unsigned letter, char* path, void* window);
  static int StopPlayback(LoginHandle handle);
  static int PlayBackControl(LoginHandle handle, unsigned command, int value, int* out);
  static int StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int c);
  static int StopRecord(LoginHandle handle);
  static int CapturePicture(LoginHandle handle, char* path);
  static int CaptureJPEGPicture(LoginHandle handle, char* path);
  static int SetPlayerBufNumber(LoginHandle handle, int count);
  static int SetAutoAdjust(LoginHandle handle);
  static int GetAutoAdjust(LoginHandle handle);
  static int StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  static int StopVoiceCom(LoginHandle handle);
  static int VoiceComSendData(LoginHandle handle, unsigned char* data, int length, unsigned flags);
  static int GetSDKVersion(unsigned letter, char* out);
  static int InputDrawData(LoginHandle handle, char* data, int a, int b);
  static int ClearDrawData(LoginHandle handle, char* data, int a);
  static int SelectPic(LoginHandle handle, CPoint point);
  static int MouseMove(LoginHandle handle, unsigned flags, CPoint point, CRect rect);
  static int EnablePic(LoginHandle handle, char* data, int a, int b);
  static int GetPicInfo(LoginHandle handle, int* a, int* b);
  static int SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size);
  static int GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size);
  static int GetPlayRate(LoginHandle handle, int* a, int* b);
  static int Upgrade(unsigned letter, void* data);
  static int GetSupportAttr(LoginHandle handle, char* out);
  static int PauseDecode(LoginHandle handle);
  static int ResumeDecode(LoginHandle handle);
  static int GetMediaAttr(LoginHandle handle, char* out);
  static const char* GetErrorMsg(LoginHandle handle);
};
