#pragma once
// The device-module interface: every device series is served by a plug-in library that
// exports CreateModuleInstance and hands out CDeviceModule objects. The dispatcher forwards
// each Qiv_* call to the operation of the same name.
//
// This is the one header that the dispatcher, every device module and the support library
// include: it brings the callback blocks, the configuration records and the brand word.
#include <windows.h>

#include "DeviceBrand.h"
#include "DeviceCallbackBlocks.h"
#include "DeviceConfig.h"

// A login (or playback) handle made by a module: an ID, never an address. 0 means failure.
typedef unsigned int LoginHandle;

// PTZPreset actions: every device module acts on these two, and the client's panes and its
// cruise send them.
enum PtzPresetAction : unsigned {
  PTZ_PRESET_GOTO = 12309,
  PTZ_PRESET_SET = 12310,
};

// Handles below this value are never issued by a login: the dispatcher keeps series-letter
// keys (0..255) in the same table, and a module reads such a value as "no session".
constexpr LoginHandle kFirstLoginHandle = 0x10000;

// Every operation of the base does nothing and returns 0 (GetErrorMsg: null), so a module
// overrides only what its series supports. Results are nonzero for success unless noted.
class CDeviceModule {
 public:
  CDeviceModule() = default;
  CDeviceModule(const CDeviceModule&) = delete;
  CDeviceModule& operator=(const CDeviceModule&) = delete;

  virtual int Init(char* multicastAddress, unsigned port, unsigned value, void* options);
  virtual int Cleanup();
  virtual int SetSearchCallBack(DeviceCallBack callback, void* user);
  virtual int SearchDevice();
  virtual LoginHandle Login(const char* address, const char* user, const char* password,
                            unsigned short port, char* extra);
  virtual int Logout(LoginHandle handle);
  virtual int SetConnectTime(LoginHandle handle, unsigned seconds);
  virtual int SetReconnect(LoginHandle handle, unsigned seconds);
  virtual int RealPlay(LoginHandle handle, void* window);
  virtual int SetRealPlayMode(unsigned a, int b, unsigned c, unsigned d);
  virtual int StopRealPlay(LoginHandle handle);
  virtual int SetDrawWnd(LoginHandle handle, void* window);
  virtual int SetRealDataCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  virtual int SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  virtual int SetDecCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  virtual int SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  virtual int SetDrawCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  virtual int PTZControl(LoginHandle handle, unsigned command, unsigned speed);
  virtual int PTZControlEx(LoginHandle handle, unsigned value);
  virtual int PTZPreset(LoginHandle handle, unsigned action, unsigned preset);
  virtual int TransPTZ(LoginHandle handle, char* data, unsigned length);
  virtual int SetVolume(LoginHandle handle, unsigned what, int volume);
  virtual int GetVolume(LoginHandle handle, unsigned what, int* volume);
  virtual int SetMute(LoginHandle handle, unsigned what, unsigned mute);
  virtual int GetMute(LoginHandle handle, unsigned what, unsigned* mute);
  virtual int GetState(LoginHandle handle, unsigned what, int* state);
  virtual LoginHandle Playback(char* path, void* window);
  virtual int StopPlayback(LoginHandle handle);
  virtual int PlayBackControl(LoginHandle handle, unsigned command, int value, int* out);
  virtual int StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int c);
  virtual int StopRecord(LoginHandle handle);
  virtual int CapturePicture(LoginHandle handle, char* path);
  virtual int CaptureJPEGPicture(LoginHandle handle, char* path);
  virtual int SetPlayerBufNumber(LoginHandle handle, int count);
  virtual int SetAutoAdjust(LoginHandle handle);
  virtual int GetAutoAdjust(LoginHandle handle);
  virtual int StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user);
  virtual int StopVoiceCom(LoginHandle handle);
  virtual int VoiceComSendData(LoginHandle handle, unsigned char* data, int length, unsigned flags);
  virtual int GetSDKVersion(char* out);
  virtual int InputDrawData(LoginHandle handle, char* data, int a, int b);
  virtual int ClearDrawData(LoginHandle handle, char* data, int a);
  virtual int SelectPic(LoginHandle handle, POINT point);
  virtual int MouseMove(LoginHandle handle, unsigned flags, POINT point, RECT rect);
  virtual int EnablePic(LoginHandle handle, char* data, int a, int b);
  virtual int GetPicInfo(LoginHandle handle, int* a, int* b);
  virtual int SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size);
  virtual int GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size);
  virtual int GetPlayRate(LoginHandle handle, int* a, int* b);
  virtual int GetPlayerHandle(LoginHandle handle, unsigned value);
  virtual int Upgrade(void* data);
  virtual int GetSupportAttr(LoginHandle handle, char* out);
  virtual int PauseDecode(LoginHandle handle);
  virtual int ResumeDecode(LoginHandle handle);
  virtual int GetMediaAttr(LoginHandle handle, char* out);
  virtual const char* GetErrorMsg(unsigned value);
  virtual ~CDeviceModule();

 protected:
  // Filled by the module classes' callback setters; all zero in a new object.
  DeviceCallBack m_SearchCallBack = nullptr;
  DeviceCallBack m_RealDataCallBack = nullptr;
  DeviceCallBack m_EventCallBack = nullptr;
  DeviceCallBack m_DecCallBack = nullptr;
  DeviceCallBack m_MessageCallBack = nullptr;
  DeviceCallBack m_DrawCallBack = nullptr;
  DeviceCallBack m_VoiceCallBack = nullptr;
  void* m_SearchUser = nullptr;
  void* m_RealDataUser = nullptr;
  void* m_EventUser = nullptr;
  void* m_DecUser = nullptr;
  void* m_MessageUser = nullptr;
  void* m_DrawUser = nullptr;
  void* m_VoiceUser = nullptr;
};

// Exported by name from every module library, undecorated on both targets (list it in the
// module's .def file). With an empty slot: makes a new, independent
// module object, stores it in the slot and returns 1. With a filled slot: does nothing, 0.
extern "C" typedef int(__stdcall* CreateModuleInstanceFn)(CDeviceModule** slot);
