/*
 * Declares the flat C entry points through which a client drives any device series without
 * touching module objects. Control starts with Qiv_Init, which loads the modules; a series letter
 * then reaches a module directly for search or login, and the handle that Qiv_Login or
 * Qiv_Playback returns selects the module in later calls. Letters and handles share one lookup
 * table, which works because login handles start at 0x10000 and letters end at 255. An operation
 * that a module does not override falls to the base class and returns 0, so 0 can mean "not
 * supported" as well as "failed".
 */
#pragma once
// The flat device API. Every function finds the module that serves its first argument (a
// series letter or a login handle) and calls the module operation of the same name. Results
// are nonzero for success and 0 for failure unless noted.
#include "DeviceModule.h"

// Callers bind each function to its export name through the import library: stdcall names
// carry no @n decoration in the export table on the 32-bit target, and Qiv_SetRealPlayMode is
// exported under a decorated name on both targets.
#ifdef SWITCHYARD_BUILD
#define QIV_API extern "C"
// Empty here, so the library's own definitions keep the names the compiler gives them; only
// callers need the label below.
#define QIV_EXPORT_NAME(name)
#else
#define QIV_API extern "C" __declspec(dllimport)
// The label replaces the whole symbol name, so it must match the export table letter for letter.
// Without it a 32-bit caller would ask for _Qiv_Logout@4, 4 being the argument bytes, instead of
// Qiv_Logout. The macro stands after the parameter list because the label has to follow the
// declarator.
#define QIV_EXPORT_NAME(name) __asm__(name)
#endif

// Reads ".\Yardmap.ini" and loads and initialises the module of each series letter. Always 0.
QIV_API int __stdcall Qiv_Init(char* address, unsigned port, unsigned value, void* options)
    QIV_EXPORT_NAME("Qiv_Init");
// Letter 0: every instance the dispatcher made; otherwise that letter's instances.
QIV_API int __stdcall Qiv_Cleanup(unsigned letter)
    QIV_EXPORT_NAME("Qiv_Cleanup");
// The letter only picks the module and is not passed on. The base class has one search callback
// and one user value per module object, not one per login.
QIV_API int __stdcall Qiv_SetSearchCallBack(unsigned letter, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_SetSearchCallBack");
// The return value carries no devices: they arrive through the search callback, in blocks that are
// valid only during that call.
QIV_API int __stdcall Qiv_SearchDevice(unsigned letter)
    QIV_EXPORT_NAME("Qiv_SearchDevice");
// The login handle, or 0.
QIV_API LoginHandle __stdcall Qiv_Login(char letter, const char* address, const char* user, const char* password,
                                        unsigned short port, char* extra)
    QIV_EXPORT_NAME("Qiv_Login");
QIV_API int __stdcall Qiv_Logout(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_Logout");
QIV_API int __stdcall Qiv_SetConnectTime(LoginHandle handle, unsigned seconds)
    QIV_EXPORT_NAME("Qiv_SetConnectTime");
QIV_API int __stdcall Qiv_SetReconnect(LoginHandle handle, unsigned seconds)
    QIV_EXPORT_NAME("Qiv_SetReconnect");
QIV_API int __stdcall Qiv_RealPlay(LoginHandle handle, void* window)
    QIV_EXPORT_NAME("Qiv_RealPlay");
// Exported under the decorated name _Qiv_SetRealPlayMode@20.
QIV_API int __stdcall Qiv_SetRealPlayMode(LoginHandle handle, unsigned a, int b, unsigned c, unsigned d)
    QIV_EXPORT_NAME("_Qiv_SetRealPlayMode@20");
QIV_API int __stdcall Qiv_StopRealPlay(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_StopRealPlay");
QIV_API int __stdcall Qiv_SetDrawWnd(LoginHandle handle, void* window)
    QIV_EXPORT_NAME("Qiv_SetDrawWnd");
QIV_API int __stdcall Qiv_SetRealDataCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_SetRealDataCallBack");
// The channel given here comes back in DeviceEventBlock::channel and the user value as the
// callback's third argument, so a receiver can tell its registrations apart.
QIV_API int __stdcall Qiv_SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_SetEventCallBack");
QIV_API int __stdcall Qiv_SetDecCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_SetDecCallBack");
// The block's length counts bytes, not areas: motion data of 60 bytes holds 60 / 20 = 3
// DeviceMotionArea entries.
QIV_API int __stdcall Qiv_SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_SetMessageCallBack");
QIV_API int __stdcall Qiv_SetDrawCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_SetDrawCallBack");
QIV_API int __stdcall Qiv_PTZControl(LoginHandle handle, unsigned command, unsigned speed)
    QIV_EXPORT_NAME("Qiv_PTZControl");
QIV_API int __stdcall Qiv_PTZControlEx(LoginHandle handle, unsigned value)
    QIV_EXPORT_NAME("Qiv_PTZControlEx");
// The action is a PtzPresetAction value, 12309 to go to a preset or 12310 to store one; it is not
// a PTZControl command.
QIV_API int __stdcall Qiv_PTZPreset(LoginHandle handle, unsigned action, unsigned preset)
    QIV_EXPORT_NAME("Qiv_PTZPreset");
QIV_API int __stdcall Qiv_TransPTZ(LoginHandle handle, char* data, unsigned length)
    QIV_EXPORT_NAME("Qiv_TransPTZ");
QIV_API int __stdcall Qiv_SetVolume(LoginHandle handle, unsigned what, int volume)
    QIV_EXPORT_NAME("Qiv_SetVolume");
// The base version returns 0 without writing the output, so read the volume only after a nonzero
// result.
QIV_API int __stdcall Qiv_GetVolume(LoginHandle handle, unsigned what, int* volume)
    QIV_EXPORT_NAME("Qiv_GetVolume");
// Handle 0: 0 at once.
QIV_API int __stdcall Qiv_SetMute(LoginHandle handle, unsigned what, unsigned mute)
    QIV_EXPORT_NAME("Qiv_SetMute");
QIV_API int __stdcall Qiv_GetMute(LoginHandle handle, unsigned what, unsigned* mute)
    QIV_EXPORT_NAME("Qiv_GetMute");
QIV_API int __stdcall Qiv_GetState(LoginHandle handle, unsigned what, int* state)
    QIV_EXPORT_NAME("Qiv_GetState");
// The playback handle, or 0.
QIV_API LoginHandle __stdcall Qiv_Playback(unsigned letter, char* path, void* window)
    QIV_EXPORT_NAME("Qiv_Playback");
// Takes the handle from Qiv_Playback, which has the same type as a login handle, so the compiler
// will not catch a mix-up.
QIV_API int __stdcall Qiv_StopPlayback(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_StopPlayback");
QIV_API int __stdcall Qiv_PlayBackControl(LoginHandle handle, unsigned command, int value, int* out)
    QIV_EXPORT_NAME("Qiv_PlayBackControl");
QIV_API int __stdcall Qiv_StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int c)
    QIV_EXPORT_NAME("Qiv_StartRecord");
QIV_API int __stdcall Qiv_StopRecord(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_StopRecord");
QIV_API int __stdcall Qiv_CapturePicture(LoginHandle handle, char* path)
    QIV_EXPORT_NAME("Qiv_CapturePicture");
QIV_API int __stdcall Qiv_CaptureJPEGPicture(LoginHandle handle, char* path)
    QIV_EXPORT_NAME("Qiv_CaptureJPEGPicture");
QIV_API int __stdcall Qiv_SetPlayerBufNumber(LoginHandle handle, int count)
    QIV_EXPORT_NAME("Qiv_SetPlayerBufNumber");
QIV_API int __stdcall Qiv_SetAutoAdjust(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_SetAutoAdjust");
QIV_API int __stdcall Qiv_GetAutoAdjust(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_GetAutoAdjust");
QIV_API int __stdcall Qiv_StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user)
    QIV_EXPORT_NAME("Qiv_StartVoiceCom");
QIV_API int __stdcall Qiv_StopVoiceCom(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_StopVoiceCom");
QIV_API int __stdcall Qiv_VoiceComSendData(LoginHandle handle, unsigned char* data, int length, unsigned flags)
    QIV_EXPORT_NAME("Qiv_VoiceComSendData");
QIV_API int __stdcall Qiv_GetSDKVersion(unsigned letter, char* out)
    QIV_EXPORT_NAME("Qiv_GetSDKVersion");
// Handle 0: -1 at once.
QIV_API int __stdcall Qiv_InputDrawData(LoginHandle handle, char* data, int a, int b)
    QIV_EXPORT_NAME("Qiv_InputDrawData");
QIV_API int __stdcall Qiv_ClearDrawData(LoginHandle handle, char* data, int a)
    QIV_EXPORT_NAME("Qiv_ClearDrawData");
QIV_API int __stdcall Qiv_SelectPic(LoginHandle handle, POINT point)
    QIV_EXPORT_NAME("Qiv_SelectPic");
// The point and rectangle travel by value: on the 32-bit target the arguments take 4 + 4 + 8 + 16
// = 32 bytes, which the callee removes, so both sides must agree on this signature.
QIV_API int __stdcall Qiv_MouseMove(LoginHandle handle, unsigned flags, POINT point, RECT rect)
    QIV_EXPORT_NAME("Qiv_MouseMove");
QIV_API int __stdcall Qiv_EnablePic(LoginHandle handle, char* data, int a, int b)
    QIV_EXPORT_NAME("Qiv_EnablePic");
QIV_API int __stdcall Qiv_GetPicInfo(LoginHandle handle, int* a, int* b)
    QIV_EXPORT_NAME("Qiv_GetPicInfo");
// The size must equal RequiredConfigSize(type) where that is not 0, for example 72 for CFG_OSD.
// For CFG_NETWORK it yields 0, meaning no check, so the caller must itself supply the full
// 308-byte record.
QIV_API int __stdcall Qiv_SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size)
    QIV_EXPORT_NAME("Qiv_SetConfig");
// The caller owns the record and must provide its full size: a CFG_WIFI result needs 50 * 88 =
// 4400 bytes, though RequiredConfigSize gives 0 for it. Test colour and image fields for
// kConfigNotSupported (888) before using them as settings.
QIV_API int __stdcall Qiv_GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size)
    QIV_EXPORT_NAME("Qiv_GetConfig");
QIV_API int __stdcall Qiv_GetPlayRate(LoginHandle handle, int* a, int* b)
    QIV_EXPORT_NAME("Qiv_GetPlayRate");
QIV_API int __stdcall Qiv_GetPlayerHandle(LoginHandle handle, unsigned value)
    QIV_EXPORT_NAME("Qiv_GetPlayerHandle");
// Addressed by letter, so it needs no login; the module receives only the data pointer.
QIV_API int __stdcall Qiv_Upgrade(unsigned letter, void* data)
    QIV_EXPORT_NAME("Qiv_Upgrade");
QIV_API int __stdcall Qiv_GetSupportAttr(LoginHandle handle, char* out)
    QIV_EXPORT_NAME("Qiv_GetSupportAttr");
QIV_API int __stdcall Qiv_PauseDecode(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_PauseDecode");
QIV_API int __stdcall Qiv_ResumeDecode(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_ResumeDecode");
QIV_API int __stdcall Qiv_GetMediaAttr(LoginHandle handle, char* out)
    QIV_EXPORT_NAME("Qiv_GetMediaAttr");
// The module's last error text; null when no module serves the handle.
QIV_API const char* __stdcall Qiv_GetErrorMsg(LoginHandle handle)
    QIV_EXPORT_NAME("Qiv_GetErrorMsg");
