#pragma once
#include "DeviceModule.h"

namespace cseries {

// The device module of series 'C': RTSP cameras reached through the camera SDK, which connects,
// reconnects and draws the live picture, with settings, PTZ and factory data over the camera's
// web port, a LAN search over UDP, snapshots and AVI recordings. Login handles are the sessions'
// IDs; every module object of the process shares one session list.
class CRtspCameraModule : public CDeviceModule {
 public:
  static constexpr char kLetter = 'C';

  int Init(char* address, unsigned port, unsigned value, void* options) override;
  int Cleanup() override { return 0; }
  int SetSearchCallBack(DeviceCallBack callback, void* user) override;
  int SearchDevice() override;
  LoginHandle Login(const char* address, const char* user, const char* password, unsigned short port,
                    char* extra) override;
  int Logout(LoginHandle handle) override;
  int SetReconnect(LoginHandle handle, unsigned seconds) override;
  int RealPlay(LoginHandle handle, void* window) override;
  int StopRealPlay(LoginHandle handle) override;
  int SetDrawWnd(LoginHandle handle, void* window) override;
  int SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int PTZControl(LoginHandle handle, unsigned command, unsigned speed) override;
  int PTZPreset(LoginHandle handle, unsigned action, unsigned preset) override;
  int TransPTZ(LoginHandle handle, char* data, unsigned length) override;
  int SetMute(LoginHandle handle, unsigned what, unsigned mute) override;
  int GetMute(LoginHandle handle, unsigned what, unsigned* mute) override;
  int GetState(LoginHandle handle, unsigned what, int* state) override;
  int StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int seconds) override;
  int StopRecord(LoginHandle handle) override;
  int CaptureJPEGPicture(LoginHandle handle, char* path) override;
  int StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override;
  int StopVoiceCom(LoginHandle handle) override;
  int SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override;
  int GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override;
  int GetPlayRate(LoginHandle handle, int* rate, int* second) override;
  const char* GetErrorMsg(unsigned) override { return ""; }

  // Called by the sessions and the search on their threads.
  void RaiseEvent(unsigned channel, int code, int value);
  void RaiseAlarm(unsigned channel, int type);
  void RaiseSearchResult(DeviceSearchBlock& block);
};

}  // namespace cseries
