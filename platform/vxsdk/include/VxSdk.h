#pragma once
// VXSDK: the device SDK of the H-series devices. It connects to a device, draws its live
// pictures into the window it is given, records them to a file, plays such files back, and
// calls back on threads of its own. Every function returns 0 for success and a nonzero result
// code for failure, except VX_SDK_Login and VX_SDK_Playback (a handle, 0 for failure) and the
// query command 9 of VX_SDK_PlayBackControl (a length).
//
// Handles are IDs (0x10000 and up), never addresses; logins and playbacks share one numbering,
// so a handle names exactly one of them. An unknown or ended handle gives VX_ERR_PLAY_HANDLE.
// Times are in milliseconds. Callbacks are stdcall; each is registered with a channel value that
// comes back as its first value, and a user value that comes back as its last.
#include <windows.h>

#include <cstdint>

#ifdef VXSDK_BUILD
#define VX_API extern "C"
#define VX_EXPORT_NAME(name)
#else
// Callers bind each function to its undecorated export name on both targets.
#define VX_API extern "C" __declspec(dllimport)
#define VX_EXPORT_NAME(name) __asm__(name)
#endif

typedef unsigned int VX_HANDLE;

// Result codes.
enum VxResult : int {
  VX_OK = 0,
  VX_ERR_PLAY_HANDLE = 0x30002,       // unknown or ended handle
  VX_ERR_DRAW_HANDLE = 0x30003,       // the window is not a window
  VX_ERR_EMPTY_ARGUMENT = 0x30004,    // a needed pointer or text is missing
  VX_ERR_ARGUMENT_FORMAT = 0x30005,   // a value out of range, a record of the wrong size
  VX_ERR_NOT_CONNECTED = 0x30006,     // the device cannot be reached now, or did not answer
  VX_ERR_DISPLAY_HANDLE = 0x30008,
  VX_ERR_PLAYING = 0x30009,
  VX_ERR_STOPPED = 0x30010,
  VX_ERR_STOP_PLAYBACK = 0x30011,
  VX_ERR_DECODE = 0x30012,
  VX_ERR_SNAPSHOT = 0x30013,          // no picture yet, or the file could not be written
  VX_ERR_PLAYBACK = 0x30014,
  VX_ERR_STOP_TALK = 0x30015,
  VX_ERR_START_TALK = 0x30016,
  VX_ERR_PAUSE = 0x30017,
  VX_ERR_SPEED = 0x30018,             // a speed code outside -9..10
  VX_ERR_SINGLE_FRAME = 0x30019,
  VX_ERR_SET_POSITION = 0x30020,      // a seek outside 0..100 percent
  VX_ERR_GET_POSITION = 0x30021,
  VX_ERR_SET_MUTE = 0x30022,
  VX_ERR_GET_MUTE = 0x30023,
  VX_ERR_SET_VOLUME = 0x30024,
  VX_ERR_GET_VOLUME = 0x30025,
  VX_ERR_PLAY_ATTRIBUTES = 0x30026,
  VX_ERR_RECORDING = 0x30050,         // a recording already runs
  VX_ERR_START_RECORD = 0x30051,      // the file could not be made, or there is no live video
  VX_ERR_STOP_RECORD = 0x30052,
  VX_ERR_TALKING = 0x30081,           // talk already open
  VX_ERR_TALK_CLOSED = 0x30082,       // talk data without an open talk
  VX_ERR_OPEN_TALK = 0x30083,
  VX_ERR_TALK_TRANSFER = 0x30084,
  VX_ERR_CLOSE_TALK = 0x30085,
  VX_ERR_FILE = 0x30100,              // a record file that cannot be opened or read
  VX_ERR_START_TRANSFER = 0x31001,
  VX_ERR_STOP_TRANSFER = 0x31002,
  VX_ERR_NOT_SUPPORTED = 0x31003,     // the device or this library does not offer it
  VX_ERR_DRAW_CALLBACK = 0x32001,
  VX_ERR_STATUS_CALLBACK = 0x32002,   // not initialised, or no such callback
};

// Event codes given to the event callback.
enum VxEvent : int {
  VX_EVENT_LIVE_STOPPED = 0,      // VX_SDK_StopRealPlay
  VX_EVENT_PICTURES = 2,          // the first picture after a start or a reconnection
  VX_EVENT_RECORD_DONE = 6,       // a recording reached its length
  VX_EVENT_RECORD_FAILED = 9,     // a recording ended because the file could not be written
  VX_EVENT_FILE_END = 13,         // a playback reached the end of its file
  VX_EVENT_RECONNECTING = 18,     // an attempt to reach the device again after a drop
  VX_EVENT_UNREACHABLE = 19,      // that attempt failed
};

// What VX_SDK_RealPlay asks of the device.
struct VX_PlayMode {
  uint32_t channel;    // the device channel
  uint32_t stream;     // 1 main stream, 0 second stream
  uint32_t transport;  // 0 TCP
  uint8_t content;     // bits: 1 video, 2 sound, 4 alarms
};
static_assert(sizeof(VX_PlayMode) == 16, "play mode layout");

// A decoded picture as the decoder callback sees it: 32-bit blue, green, red, unused pixels,
// top row first, valid only during the call.
struct VX_DecodedFrame {
  int32_t width;
  int32_t height;
  int32_t stride;
  uint32_t frameNumber;
  const void* pixels;
};

// Event: (channel value, event code, detail (null), the handle the event concerns, user).
typedef int(__stdcall* VX_EventCallBack)(unsigned channel, int eventCode, void* detail, int value, void* user);
// Alarm: (channel value, alarm type 0 motion / 1 input / 2 other, motion areas or null, their
// length in bytes, user). Motion areas are records of five 32-bit values (area, x, y, w, h).
typedef int(__stdcall* VX_MessageCallBack)(unsigned channel, int alarmType, void* data, int length, void* user);
// Real data: (channel value, data type 1 = one JPEG picture, the data, reserved (0), its length,
// the device's time of the picture, user).
typedef int(__stdcall* VX_RealDataCallBack)(unsigned channel, int dataType, void* data, int reserved, int length,
                                            unsigned timeMs, void* user);
// Draw: after a picture was drawn, with the window's DC still open (channel value, DC, window,
// picture width, picture height, frame number, user). Only once VX_SDK_SetDisplayCallback(h, 1).
typedef int(__stdcall* VX_DrawCallBack)(unsigned channel, HDC dc, HWND window, int width, int height,
                                        unsigned frameNumber, void* user);
// Decoder: (channel value, the decoded picture, user).
typedef int(__stdcall* VX_DecCallBack)(unsigned channel, const VX_DecodedFrame* frame, void* user);
// Voice: accepted by VX_SDK_StartVoiceCom; the devices send no sound, so it is never called.
typedef int(__stdcall* VX_VoiceCallBack)(unsigned channel, void* data, int length, void* user);

// --- Library ---------------------------------------------------------------------------------
// Counted: every Init needs its Cleanup; the last Cleanup ends every login and playback.
VX_API int __stdcall VX_SDK_Init() VX_EXPORT_NAME("VX_SDK_Init");
VX_API int __stdcall VX_SDK_Cleanup() VX_EXPORT_NAME("VX_SDK_Cleanup");
// Writes a short version text ("1.0.0"); out must hold at least 16 bytes.
VX_API int __stdcall VX_SDK_GetSDKVersion(char* out) VX_EXPORT_NAME("VX_SDK_GetSDKVersion");
VX_API int __stdcall VX_SDK_Upgrade(void* data) VX_EXPORT_NAME("VX_SDK_Upgrade");

// --- Device logins ---------------------------------------------------------------------------
// Connects and logs in (within 5 seconds); the login keeps its connection and reconnects after
// a drop. outText is accepted and left untouched.
VX_API VX_HANDLE __stdcall VX_SDK_Login(const char* address, const char* user, const char* password,
                                        unsigned short port, char* outText) VX_EXPORT_NAME("VX_SDK_Login");
VX_API int __stdcall VX_SDK_Logout(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_Logout");
// Time a connection attempt may take (default 5000 ms).
VX_API int __stdcall VX_SDK_SetConnectTime(VX_HANDLE handle, unsigned ms) VX_EXPORT_NAME("VX_SDK_SetConnectTime");
// Time between reconnection attempts (default 5000 ms; 0 keeps the default).
VX_API int __stdcall VX_SDK_SetReconnect(VX_HANDLE handle, unsigned ms) VX_EXPORT_NAME("VX_SDK_SetReconnect");
// 1: the draw callback follows every drawn picture; 0: it does not (the default).
VX_API int __stdcall VX_SDK_SetDisplayCallback(VX_HANDLE handle, int on) VX_EXPORT_NAME("VX_SDK_SetDisplayCallback");
// Starts live pictures into window (null: callbacks only). mode may be null (main stream).
VX_API int __stdcall VX_SDK_RealPlay(VX_HANDLE handle, HWND window, const VX_PlayMode* mode)
    VX_EXPORT_NAME("VX_SDK_RealPlay");
VX_API int __stdcall VX_SDK_StopRealPlay(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_StopRealPlay");
VX_API int __stdcall VX_SDK_SetDrawWnd(VX_HANDLE handle, HWND window) VX_EXPORT_NAME("VX_SDK_SetDrawWnd");
VX_API int __stdcall VX_SDK_PauseDecode(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_PauseDecode");
VX_API int __stdcall VX_SDK_ResumeDecode(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_ResumeDecode");

// Callbacks of a login (or, for the event callback, of a playback). A null callback removes it.
VX_API int __stdcall VX_SDK_SetRealDataCallBack(VX_HANDLE handle, unsigned channel, VX_RealDataCallBack callback,
                                                void* user) VX_EXPORT_NAME("VX_SDK_SetRealDataCallBack");
VX_API int __stdcall VX_SDK_SetEventCallBack(VX_HANDLE handle, unsigned channel, VX_EventCallBack callback,
                                             void* user) VX_EXPORT_NAME("VX_SDK_SetEventCallBack");
VX_API int __stdcall VX_SDK_SetDecCallBack(VX_HANDLE handle, unsigned channel, VX_DecCallBack callback, void* user)
    VX_EXPORT_NAME("VX_SDK_SetDecCallBack");
VX_API int __stdcall VX_SDK_SetMessageCallBack(VX_HANDLE handle, unsigned channel, VX_MessageCallBack callback,
                                               void* user) VX_EXPORT_NAME("VX_SDK_SetMessageCallBack");
VX_API int __stdcall VX_SDK_SetDrawCallBack(VX_HANDLE handle, unsigned channel, VX_DrawCallBack callback,
                                            void* user) VX_EXPORT_NAME("VX_SDK_SetDrawCallBack");

// PTZ: codes from 0x3000, preset actions from 0x3015 (0x3015 go to, 0x3016 set).
VX_API int __stdcall VX_SDK_PTZControl(VX_HANDLE handle, unsigned code, unsigned speed)
    VX_EXPORT_NAME("VX_SDK_PTZControl");
VX_API int __stdcall VX_SDK_PTZControlEx(VX_HANDLE handle, unsigned value) VX_EXPORT_NAME("VX_SDK_PTZControlEx");
VX_API int __stdcall VX_SDK_PTZPreset(VX_HANDLE handle, unsigned action, unsigned preset)
    VX_EXPORT_NAME("VX_SDK_PTZPreset");
VX_API int __stdcall VX_SDK_TransPTZ(VX_HANDLE handle, char* data, unsigned length) VX_EXPORT_NAME("VX_SDK_TransPTZ");

// Settings records by identifier (from 0x1000; 0x1000 is the device's 64-byte identity).
VX_API int __stdcall VX_SDK_SetConfig(VX_HANDLE handle, unsigned identifier, void* record, unsigned size)
    VX_EXPORT_NAME("VX_SDK_SetConfig");
VX_API int __stdcall VX_SDK_GetConfig(VX_HANDLE handle, unsigned identifier, void* record, unsigned size)
    VX_EXPORT_NAME("VX_SDK_GetConfig");

// Kept per login; the devices send no sound, so they change nothing audible.
VX_API int __stdcall VX_SDK_SetVolume(VX_HANDLE handle, unsigned what, int volume) VX_EXPORT_NAME("VX_SDK_SetVolume");
VX_API int __stdcall VX_SDK_GetVolume(VX_HANDLE handle, unsigned what, int* volume) VX_EXPORT_NAME("VX_SDK_GetVolume");
VX_API int __stdcall VX_SDK_SetMute(VX_HANDLE handle, unsigned what, unsigned mute) VX_EXPORT_NAME("VX_SDK_SetMute");
VX_API int __stdcall VX_SDK_GetMute(VX_HANDLE handle, unsigned what, unsigned* mute) VX_EXPORT_NAME("VX_SDK_GetMute");
// what 0: 0 offline, 1 connected, 2 live, 3 reconnecting; 1: 1 not recording, 0 recording;
// 2: 1 talk open, 0 not; 3: pictures received since the last RealPlay; 4: pictures not shown
// since the login because they came faster than a window can show them.
VX_API int __stdcall VX_SDK_GetState(VX_HANDLE handle, unsigned what, int* state) VX_EXPORT_NAME("VX_SDK_GetState");
// Pictures per second and kilobits per second since the previous call (at least a second ago).
VX_API int __stdcall VX_SDK_GetPlayRate(VX_HANDLE handle, int* framesPerSecond, int* kilobitsPerSecond)
    VX_EXPORT_NAME("VX_SDK_GetPlayRate");
// The size of the last picture.
VX_API int __stdcall VX_SDK_GetPicInfo(VX_HANDLE handle, int* width, int* height) VX_EXPORT_NAME("VX_SDK_GetPicInfo");

// Records the live pictures as MJPEG in AVI at path (whatever its extension) for seconds
// (0: until VX_SDK_StopRecord). The two values in between are accepted and not used.
VX_API int __stdcall VX_SDK_StartRecord(VX_HANDLE handle, char* path, unsigned a, unsigned b, int seconds)
    VX_EXPORT_NAME("VX_SDK_StartRecord");
VX_API int __stdcall VX_SDK_StopRecord(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_StopRecord");
// The current picture of a login or a playback as a 24-bit BMP file.
VX_API int __stdcall VX_SDK_CapturePicture(VX_HANDLE handle, char* path) VX_EXPORT_NAME("VX_SDK_CapturePicture");
// The last picture of a login as the device sent it (a JPEG file).
VX_API int __stdcall VX_SDK_CaptureJPEGPicture(VX_HANDLE handle, char* path)
    VX_EXPORT_NAME("VX_SDK_CaptureJPEGPicture");

VX_API int __stdcall VX_SDK_StartVoiceCom(VX_HANDLE handle, unsigned value, VX_VoiceCallBack callback, void* user)
    VX_EXPORT_NAME("VX_SDK_StartVoiceCom");
VX_API int __stdcall VX_SDK_StopVoiceCom(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_StopVoiceCom");
VX_API int __stdcall VX_SDK_VoiceComSendData(VX_HANDLE handle, unsigned char* data, int length, unsigned value)
    VX_EXPORT_NAME("VX_SDK_VoiceComSendData");

// Kept and answered without effect: the pictures are always drawn at once.
VX_API int __stdcall VX_SDK_SetPlayerBufNumber(VX_HANDLE handle, int count) VX_EXPORT_NAME("VX_SDK_SetPlayerBufNumber");
VX_API int __stdcall VX_SDK_SetAutoAdjust(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_SetAutoAdjust");
VX_API int __stdcall VX_SDK_GetAutoAdjust(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_GetAutoAdjust");
// Not offered: VX_ERR_NOT_SUPPORTED for a known handle.
VX_API int __stdcall VX_SDK_InputDrawData(VX_HANDLE handle, char* data, int a, int b) VX_EXPORT_NAME("VX_SDK_InputDrawData");
VX_API int __stdcall VX_SDK_ClearDrawData(VX_HANDLE handle, char* data, int a) VX_EXPORT_NAME("VX_SDK_ClearDrawData");
VX_API int __stdcall VX_SDK_SelectPic(VX_HANDLE handle, int x, int y) VX_EXPORT_NAME("VX_SDK_SelectPic");
VX_API int __stdcall VX_SDK_MouseMove(VX_HANDLE handle, unsigned flags, int x, int y, int left, int top, int right,
                                      int bottom) VX_EXPORT_NAME("VX_SDK_MouseMove");
VX_API int __stdcall VX_SDK_EnablePic(VX_HANDLE handle, char* data, int a, int b) VX_EXPORT_NAME("VX_SDK_EnablePic");
VX_API int __stdcall VX_SDK_GetPlayerHandle(VX_HANDLE handle, unsigned value) VX_EXPORT_NAME("VX_SDK_GetPlayerHandle");
VX_API int __stdcall VX_SDK_GetSupportAttr(VX_HANDLE handle, char* out) VX_EXPORT_NAME("VX_SDK_GetSupportAttr");
VX_API int __stdcall VX_SDK_GetMediaAttr(VX_HANDLE handle, char* out) VX_EXPORT_NAME("VX_SDK_GetMediaAttr");

// --- Playback of record files ---------------------------------------------------------------
// Plays a file that VX_SDK_StartRecord wrote into window, on a thread of its own, at the file's
// rate. The handle, or 0 when the file is missing or unreadable or the window is no window.
VX_API VX_HANDLE __stdcall VX_SDK_Playback(char* path, HWND window) VX_EXPORT_NAME("VX_SDK_Playback");
VX_API int __stdcall VX_SDK_StopPlayback(VX_HANDLE handle) VX_EXPORT_NAME("VX_SDK_StopPlayback");
// Commands: 0 play or resume (from the start again after the end); 2 pause; 3 speed code (-9..-1
// 0.1x..0.9x, 0 and 1 normal, 2..10 that many times); 5 seek to value percent (0..100); 9 the
// length in whole seconds as the result and the position in whole seconds in *out (out may be
// null; -1 for an unknown handle).
VX_API int __stdcall VX_SDK_PlayBackControl(VX_HANDLE handle, unsigned command, int value, int* out)
    VX_EXPORT_NAME("VX_SDK_PlayBackControl");

// --- For tests -------------------------------------------------------------------------------
// The call journal: one line per call ("VX_SDK_Name(arg,arg,...)=result"), oldest first, passwords
// masked. Copies as much as fits (always terminated) and returns the bytes the whole journal
// needs with its terminator.
VX_API unsigned __stdcall VX_SDK_TestReadJournal(char* out, unsigned size) VX_EXPORT_NAME("VX_SDK_TestReadJournal");
VX_API void __stdcall VX_SDK_TestClearJournal() VX_EXPORT_NAME("VX_SDK_TestClearJournal");
// The next call of the named function ("VX_SDK_StartRecord") returns result without doing its
// work; several scripted results are used in order.
VX_API void __stdcall VX_SDK_TestScriptResult(const char* function, int result)
    VX_EXPORT_NAME("VX_SDK_TestScriptResult");
// Calls a registered callback of handle from a thread of this library and returns after it did:
// kind 'E' event, 'M' message, 'R' real data, 'D' draw, 'C' decoder, with the values as the
// callback takes them (after its channel value; pointers as integers). VX_ERR_STATUS_CALLBACK
// when no such callback is registered.
VX_API int __stdcall VX_SDK_TestFireCallback(VX_HANDLE handle, int kind, uintptr_t v1, uintptr_t v2, uintptr_t v3,
                                             uintptr_t v4, uintptr_t v5) VX_EXPORT_NAME("VX_SDK_TestFireCallback");
