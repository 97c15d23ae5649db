#pragma once
#include <mutex>

#include "DeviceModule.h"
#include "HttpSessionList.h"
#include "SearchPackets.h"

namespace bseries {

// The device-module object of this library. The callbacks registered through it are its own
// (the last registration wins) and shared by every session it logged in; what is per session is
// the channel number and the way back to this object.
class CHttpCameraModule : public CDeviceModule {
 public:
  CHttpCameraModule() = default;
  ~CHttpCameraModule() override;

  int Init(char* multicastAddress, unsigned port, unsigned value, void* options) override;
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
  int SetMute(LoginHandle handle, unsigned channel, unsigned mute) override;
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
  const char* GetErrorMsg(unsigned value) override;

  // The session's way to the client's callbacks (the session passes this object as user value).
  static void EventTrampoline(int channel, DeviceEventRecord* record, int reserved, int value,
                              CHttpCameraModule* module);
  static void AlarmTrampoline(int channel, int alarmType, void* data, int length, CHttpCameraModule* module);
  // The search object's way to this object's search callback.
  static void SearchTrampoline(const SearchReply& reply, void* module);

  // The session behind a handle this library issued, or null.
  static SessionPtr SessionOf(LoginHandle handle);

 private:
  std::mutex callbackMutex_;
};

}  // namespace bseries
