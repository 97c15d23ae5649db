/*
 * Supplies a do-nothing body for each device operation, answering 0, or null for the error text,
 * so that a module class built on this base replaces only what its device can do. The dispatcher
 * holds modules as CDeviceModule pointers and hands these answers straight back to its caller. For
 * a key that names no module it mostly answers 0 or null as well, so the caller cannot tell a
 * missing module from an operation left at its default. No body keeps state or touches its
 * arguments: buffers and out parameters stay as the caller left them, and callbacks are dropped.
 */
#include "DeviceModule.h"

// The base answers every operation with "not supported".

int CDeviceModule::Init(char*, unsigned, unsigned, void*) { return 0; }
int CDeviceModule::Cleanup() { return 0; }
int CDeviceModule::SetSearchCallBack(DeviceCallBack, void*) { return 0; }
int CDeviceModule::SearchDevice() { return 0; }
// Qiv_Login takes 0 as "no login": it answers 0 itself, issues no ID and makes no Logout call.
LoginHandle CDeviceModule::Login(const char*, const char*, const char*, unsigned short, char*) { return 0; }
int CDeviceModule::Logout(LoginHandle) { return 0; }
int CDeviceModule::SetConnectTime(LoginHandle, unsigned) { return 0; }
int CDeviceModule::SetReconnect(LoginHandle, unsigned) { return 0; }
int CDeviceModule::RealPlay(LoginHandle, void*) { return 0; }
int CDeviceModule::SetRealPlayMode(unsigned, int, unsigned, unsigned) { return 0; }
int CDeviceModule::StopRealPlay(LoginHandle) { return 0; }
int CDeviceModule::SetDrawWnd(LoginHandle, void*) { return 0; }
int CDeviceModule::SetRealDataCallBack(LoginHandle, unsigned, DeviceCallBack, void*) { return 0; }
int CDeviceModule::SetEventCallBack(LoginHandle, unsigned, DeviceCallBack, void*) { return 0; }
int CDeviceModule::SetDecCallBack(LoginHandle, unsigned, DeviceCallBack, void*) { return 0; }
int CDeviceModule::SetMessageCallBack(LoginHandle, unsigned, DeviceCallBack, void*) { return 0; }
int CDeviceModule::SetDrawCallBack(LoginHandle, unsigned, DeviceCallBack, void*) { return 0; }
int CDeviceModule::PTZControl(LoginHandle, unsigned, unsigned) { return 0; }
int CDeviceModule::PTZControlEx(LoginHandle, unsigned) { return 0; }
int CDeviceModule::PTZPreset(LoginHandle, unsigned, unsigned) { return 0; }
int CDeviceModule::TransPTZ(LoginHandle, char*, unsigned) { return 0; }
int CDeviceModule::SetVolume(LoginHandle, unsigned, int) { return 0; }
// The int behind the pointer is not written, so a caller must not read a volume after a 0 answer
// unless it set one beforehand. GetMute, GetState, GetPicInfo and GetPlayRate behave alike.
int CDeviceModule::GetVolume(LoginHandle, unsigned, int*) { return 0; }
int CDeviceModule::SetMute(LoginHandle, unsigned, unsigned) { return 0; }
int CDeviceModule::GetMute(LoginHandle, unsigned, unsigned*) { return 0; }
int CDeviceModule::GetState(LoginHandle, unsigned, int*) { return 0; }
LoginHandle CDeviceModule::Playback(char*, void*) { return 0; }
int CDeviceModule::StopPlayback(LoginHandle) { return 0; }
int CDeviceModule::PlayBackControl(LoginHandle, unsigned, int, int*) { return 0; }
int CDeviceModule::StartRecord(LoginHandle, char*, unsigned, unsigned, int) { return 0; }
int CDeviceModule::StopRecord(LoginHandle) { return 0; }
int CDeviceModule::CapturePicture(LoginHandle, char*) { return 0; }
int CDeviceModule::CaptureJPEGPicture(LoginHandle, char*) { return 0; }
int CDeviceModule::SetPlayerBufNumber(LoginHandle, int) { return 0; }
int CDeviceModule::SetAutoAdjust(LoginHandle) { return 0; }
int CDeviceModule::GetAutoAdjust(LoginHandle) { return 0; }
int CDeviceModule::StartVoiceCom(LoginHandle, unsigned, DeviceCallBack, void*) { return 0; }
int CDeviceModule::StopVoiceCom(LoginHandle) { return 0; }
int CDeviceModule::VoiceComSendData(LoginHandle, unsigned char*, int, unsigned) { return 0; }
// The text buffer is left as it was, not even cut to an empty string.
int CDeviceModule::GetSDKVersion(char*) { return 0; }
// This 0 differs from the -1 that Qiv_InputDrawData gives for a zero handle, which reaches no
// module.
int CDeviceModule::InputDrawData(LoginHandle, char*, int, int) { return 0; }
int CDeviceModule::ClearDrawData(LoginHandle, char*, int) { return 0; }
int CDeviceModule::SelectPic(LoginHandle, POINT) { return 0; }
int CDeviceModule::MouseMove(LoginHandle, unsigned, POINT, RECT) { return 0; }
int CDeviceModule::EnablePic(LoginHandle, char*, int, int) { return 0; }
int CDeviceModule::GetPicInfo(LoginHandle, int*, int*) { return 0; }
int CDeviceModule::SetConfig(LoginHandle, unsigned, void*, unsigned) { return 0; }
int CDeviceModule::GetConfig(LoginHandle, unsigned, void*, unsigned) { return 0; }
int CDeviceModule::GetPlayRate(LoginHandle, int*, int*) { return 0; }
int CDeviceModule::GetPlayerHandle(LoginHandle, unsigned) { return 0; }
int CDeviceModule::Upgrade(void*) { return 0; }
int CDeviceModule::GetSupportAttr(LoginHandle, char*) { return 0; }
int CDeviceModule::PauseDecode(LoginHandle) { return 0; }
int CDeviceModule::ResumeDecode(LoginHandle) { return 0; }
int CDeviceModule::GetMediaAttr(LoginHandle, char*) { return 0; }
// Null, not an empty string, so the text must be checked before it is printed or copied.
const char* CDeviceModule::GetErrorMsg(unsigned) { return nullptr; }
// Defaulted here and not in the class, so the destructor's code is generated in this file alone.
CDeviceModule::~CDeviceModule() = default;
