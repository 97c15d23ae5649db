// The library's functions: each one is journaled with its arguments, may be scripted by a test,
// and otherwise finds the login or playback its handle names and asks it.
#include <cstring>
#include <string>
#include <thread>

#include "journal/CallJournal.h"
#include "DeviceSession.h"
#include "FilePlayback.h"
#include "Library.h"
#include "VxSdk.h"
#include "seams/Seams.h"
#include "text/WideText.h"

using wvjournal::Bytes;
using wvjournal::Call;
using vxsdk::DeviceSession;
using vxsdk::FilePlayback;
using vxsdk::Library;
using wvjournal::Secret;
using wvjournal::Text;

namespace {

// Handed to DeviceConnection::Open, which VX_SDK_Login runs on the caller's own thread, so this
// wait is one the calling program sees.
constexpr unsigned kLoginTimeoutMs = 5000;
// Applies to VX_SDK_SetConfig and is inclusive: a record of 65536 bytes is sent, one of 65537 gets
// VX_ERR_ARGUMENT_FORMAT.
constexpr unsigned kLargestRecord = 65536;
// Also inclusive, for the raw bytes VX_SDK_TransPTZ passes on: 4096 are accepted, 4097 are not.
constexpr unsigned kLargestPtzData = 4096;
// Kept as an array rather than a pointer so that sizeof gives the text with its terminator: five
// characters and the NUL, six bytes.
constexpr char kVersion[] = "1.0.0";

// A program that loads the library as a process of its own (the record player) shows its calls
// to a test through the file the seam names.
const bool g_journalMirrored =
    (wvjournal::CallJournal::Instance().MirrorFinishedCallsTo(seams::VxSdkJournalPath()), true);

// With the hold seam on, a playback's open waits while the seam's file exists, as a record file
// on a stalled disk or share would hold it up.
void WaitWhileOpenHeld() {
  // An empty path means the seam is off, and the open goes ahead without touching the disk.
  const std::string hold = seams::VxSdkOpenHoldPath();
  if (hold.empty()) return;
  constexpr ULONGLONG kLongestHoldMs = 600000;
  const ULONGLONG started = GetTickCount64();
  const std::wstring file = wvtext::WideFromUtf8(hold);
  // Polls until the file's attributes can no longer be read, which is how its removal is noticed.
  // The elapsed time is checked too, so a file that a test leaves behind delays the open by about
  // ten minutes (600000 ms) rather than for good.
  while (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES && GetTickCount64() - started < kLongestHoldMs) {
    Sleep(20);
  }
}

// Runs op on the object of type T that handle names, or answers VX_ERR_PLAY_HANDLE.
template <class T, class Op>
int On(Call& call, VX_HANDLE handle, Op op) {
  // Asked before the lookup, so a test can script a result for a handle that names nothing, and a
  // scripted call never reaches the object.
  if (call.Scripted()) return call.ScriptedResult();
  // The shared pointer is held until op has returned, so the object outlives the operation even if
  // another thread closes the handle meanwhile.
  std::shared_ptr<T> object = Library::Instance().FindAs<T>(handle);
  // op runs first and its result is then given to Done, so the journal entry is finished with the
  // real answer. The casts bring both branches to int, because some operations return a VX_ code
  // and others a plain int.
  return call.Done(object ? static_cast<int>(op(*object)) : static_cast<int>(VX_ERR_PLAY_HANDLE));
}

// For functions that only a login has. A playback's handle is not found as a DeviceSession and so
// gets VX_ERR_PLAY_HANDLE, just as an unknown one does.
template <class Op>
int OnSession(Call& call, VX_HANDLE handle, Op op) {
  return On<DeviceSession>(call, handle, op);
}

// A function this library does not offer: known handles get VX_ERR_NOT_SUPPORTED.
int NotOffered(Call& call, VX_HANDLE handle) {
  // Looked up as the common base, so logins and playbacks are both known here, while a handle that
  // names neither still gets VX_ERR_PLAY_HANDLE.
  return On<vxsdk::VxObject>(call, handle, [](vxsdk::VxObject&) { return VX_ERR_NOT_SUPPORTED; });
}

}  // namespace

// --- Library ---------------------------------------------------------------------------------

VX_API int __stdcall VX_SDK_Init() {
  Call call("VX_SDK_Init");
  // Each journaled function asks this before doing any work: a scripted call returns at once and
  // leaves the library's state as it was. Otherwise the result goes out through Done.
  if (call.Scripted()) return call.ScriptedResult();
  Library::Instance().Init();
  return call.Done(VX_OK);
}

VX_API int __stdcall VX_SDK_Cleanup() {
  Call call("VX_SDK_Cleanup");
  if (call.Scripted()) return call.ScriptedResult();
  // A cleanup without an initialised library is refused before anything is torn down, so a second
  // cleanup in a row reports an error to its caller.
  if (!Library::Instance().Initialised()) return call.Done(VX_ERR_STATUS_CALLBACK);
  Library::Instance().Cleanup();
  return call.Done(VX_OK);
}

VX_API int __stdcall VX_SDK_GetSDKVersion(char* out) {
  Call call("VX_SDK_GetSDKVersion", out);
  if (call.Scripted()) return call.ScriptedResult();
  if (!out) return call.Done(VX_ERR_EMPTY_ARGUMENT);
  // Copies the terminator as well. The function takes no size, so the caller's buffer must have
  // room for at least six bytes.
  std::memcpy(out, kVersion, sizeof kVersion);
  return call.Done(VX_OK);
}

// Takes no handle, so it cannot go through NotOffered and gives the same answer whatever data is.
VX_API int __stdcall VX_SDK_Upgrade(void* data) {
  Call call("VX_SDK_Upgrade", data);
  if (call.Scripted()) return call.ScriptedResult();
  return call.Done(VX_ERR_NOT_SUPPORTED);
}

// --- Logins ----------------------------------------------------------------------------------

VX_API VX_HANDLE __stdcall VX_SDK_Login(const char* address, const char* user, const char* password,
                                        unsigned short port, char* outText) {
  // Secret is built without the password, so the entry shows that there was such an argument but
  // cannot hold its text. Keep it that way when changing the arguments.
  Call call("VX_SDK_Login", Text{address}, Text{user}, Secret{}, static_cast<unsigned>(port), outText);
  if (call.Scripted()) return static_cast<VX_HANDLE>(call.ScriptedResult());
  // Functions that return a handle report failure as 0, not as a VX_ERR code. The null checks must
  // come before the assignments below, since a std::string cannot be assigned from a null pointer.
  if (!Library::Instance().Initialised() || !address || !user) return call.Done(VX_HANDLE(0));
  auto target = std::make_unique<vxsdk::DeviceTarget>();
  target->address = address;
  target->port = port;
  target->user = user;
  // A null password is allowed and becomes an empty one, unlike a null address or user, which ends
  // the call above.
  target->password = password ? password : "";
  int status = 0;
  // Connects before a session exists, so a device that cannot be reached or refuses the login
  // costs no handle and no link thread. The target is only lent here; its ownership moves to the
  // session in the next step.
  std::unique_ptr<vxsdk::DeviceConnection> connection =
      vxsdk::DeviceConnection::Open(*target, kLoginTimeoutMs, nullptr, &status);
  if (!connection) return call.Done(VX_HANDLE(0));
  // The session derives from enable_shared_from_this, so it has to be owned by a shared_ptr from
  // the start.
  auto session = std::make_shared<DeviceSession>(std::move(target), std::move(connection));
  // Registered before Start, because the link thread may only begin once the session has its
  // handle. If no handle is given, the local pointer is the one left to release the session on
  // return.
  const VX_HANDLE handle = Library::Instance().Add(session);
  if (handle == 0) return call.Done(VX_HANDLE(0));
  if (!session->Start()) {
    // The caller will be told 0 and could never log out, so the handle just added is taken back
    // here.
    Library::Instance().Close(handle);
    return call.Done(VX_HANDLE(0));
  }
  return call.Done(handle);
}

VX_API int __stdcall VX_SDK_Logout(VX_HANDLE handle) {
  Call call("VX_SDK_Logout", handle);
  if (call.Scripted()) return call.ScriptedResult();
  // Checks the type before closing, since Close takes any handle: without this, a logout given a
  // playback's handle would end that playback.
  if (!Library::Instance().FindAs<DeviceSession>(handle)) return call.Done(VX_ERR_PLAY_HANDLE);
  // Close can still answer false, for instance when another thread closed the same handle after
  // the check above; the caller then gets the same error as for an unknown handle.
  return call.Done(Library::Instance().Close(handle) ? VX_OK : VX_ERR_PLAY_HANDLE);
}

VX_API int __stdcall VX_SDK_SetConnectTime(VX_HANDLE handle, unsigned ms) {
  Call call("VX_SDK_SetConnectTime", handle, ms);
  // The lambda captures by reference, here and below, which holds because On runs it before
  // returning and does not keep it.
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SetConnectTime(ms); });
}

VX_API int __stdcall VX_SDK_SetReconnect(VX_HANDLE handle, unsigned ms) {
  Call call("VX_SDK_SetReconnect", handle, ms);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SetReconnect(ms); });
}

VX_API int __stdcall VX_SDK_SetDisplayCallback(VX_HANDLE handle, int on) {
  Call call("VX_SDK_SetDisplayCallback", handle, on);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SetDisplayCallback(on); });
}

VX_API int __stdcall VX_SDK_RealPlay(VX_HANDLE handle, HWND window, const VX_PlayMode* mode) {
  // Journals the contents of the mode rather than its address. With a null mode the length is 0,
  // so nothing is read through the pointer; the null itself is passed on for RealPlay to judge.
  Call call("VX_SDK_RealPlay", handle, window, Bytes{mode, mode ? sizeof *mode : 0});
  return OnSession(call, handle, [&](DeviceSession& s) { return s.RealPlay(window, mode); });
}

VX_API int __stdcall VX_SDK_StopRealPlay(VX_HANDLE handle) {
  Call call("VX_SDK_StopRealPlay", handle);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.StopRealPlay(); });
}

VX_API int __stdcall VX_SDK_SetDrawWnd(VX_HANDLE handle, HWND window) {
  Call call("VX_SDK_SetDrawWnd", handle, window);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SetDrawWnd(window); });
}

VX_API int __stdcall VX_SDK_PauseDecode(VX_HANDLE handle) {
  Call call("VX_SDK_PauseDecode", handle);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.PauseDecode(); });
}

VX_API int __stdcall VX_SDK_ResumeDecode(VX_HANDLE handle) {
  Call call("VX_SDK_ResumeDecode", handle);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.ResumeDecode(); });
}

// --- Callbacks -------------------------------------------------------------------------------

VX_API int __stdcall VX_SDK_SetRealDataCallBack(VX_HANDLE handle, unsigned channel, VX_RealDataCallBack callback,
                                                void* user) {
  Call call("VX_SDK_SetRealDataCallBack", handle, channel, reinterpret_cast<void*>(callback), user);
  // The comma discards what Set returns and makes VX_OK the lambda's result, so setting a callback
  // on a known login succeeds whatever the arguments. The other callback setters work the same
  // way.
  return OnSession(call, handle, [&](DeviceSession& s) { return s.RealDataSlot().Set(channel, callback, user), VX_OK; });
}

VX_API int __stdcall VX_SDK_SetEventCallBack(VX_HANDLE handle, unsigned channel, VX_EventCallBack callback,
                                             void* user) {
  Call call("VX_SDK_SetEventCallBack", handle, channel, reinterpret_cast<void*>(callback), user);
  // The event slot belongs to the common base, so this setter accepts playbacks as well as logins;
  // the other four are for logins only.
  return On<vxsdk::VxObject>(call, handle,
                             [&](vxsdk::VxObject& o) { return o.EventSlot().Set(channel, callback, user), VX_OK; });
}

VX_API int __stdcall VX_SDK_SetDecCallBack(VX_HANDLE handle, unsigned channel, VX_DecCallBack callback, void* user) {
  Call call("VX_SDK_SetDecCallBack", handle, channel, reinterpret_cast<void*>(callback), user);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.DecSlot().Set(channel, callback, user), VX_OK; });
}

VX_API int __stdcall VX_SDK_SetMessageCallBack(VX_HANDLE handle, unsigned channel, VX_MessageCallBack callback,
                                               void* user) {
  Call call("VX_SDK_SetMessageCallBack", handle, channel, reinterpret_cast<void*>(callback), user);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.MessageSlot().Set(channel, callback, user), VX_OK; });
}

VX_API int __stdcall VX_SDK_SetDrawCallBack(VX_HANDLE handle, unsigned channel, VX_DrawCallBack callback,
                                            void* user) {
  Call call("VX_SDK_SetDrawCallBack", handle, channel, reinterpret_cast<void*>(callback), user);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.DrawSlot().Set(channel, callback, user), VX_OK; });
}

// --- PTZ and settings ------------------------------------------------------------------------

VX_API int __stdcall VX_SDK_PTZControl(VX_HANDLE handle, unsigned code, unsigned speed) {
  Call call("VX_SDK_PTZControl", handle, code, speed);
  // The payload is the code followed by the speed, in that order. Request then holds the calling
  // thread until the device replies or the wait runs out, and the device's status becomes the
  // result.
  return OnSession(call, handle, [&](DeviceSession& s) { return s.Request(vxwire::kPtz, vxwire::U32s({code, speed})); });
}

VX_API int __stdcall VX_SDK_PTZControlEx(VX_HANDLE handle, unsigned value) {
  Call call("VX_SDK_PTZControlEx", handle, value);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.Request(vxwire::kPtzEx, vxwire::U32s({value})); });
}

VX_API int __stdcall VX_SDK_PTZPreset(VX_HANDLE handle, unsigned action, unsigned preset) {
  Call call("VX_SDK_PTZPreset", handle, action, preset);
  return OnSession(call, handle,
                   [&](DeviceSession& s) { return s.Request(vxwire::kPreset, vxwire::U32s({action, preset})); });
}

VX_API int __stdcall VX_SDK_TransPTZ(VX_HANDLE handle, char* data, unsigned length) {
  Call call("VX_SDK_TransPTZ", handle, Bytes{data, data ? length : 0}, length);
  // The arguments are checked inside the operation, so the handle is judged first: null data with
  // an unknown handle gives VX_ERR_PLAY_HANDLE, and VX_ERR_EMPTY_ARGUMENT only with a known login.
  return OnSession(call, handle, [&](DeviceSession& s) {
    // The casts are needed because the lambda's return type is deduced, and each return in it must
    // have the same type as the int from Request.
    if (!data || length == 0) return static_cast<int>(VX_ERR_EMPTY_ARGUMENT);
    if (length > kLargestPtzData) return static_cast<int>(VX_ERR_ARGUMENT_FORMAT);
    // Built with an explicit length, so zero bytes inside the data are sent too and no terminator
    // is expected.
    return s.Request(vxwire::kTransPtz, std::string(data, length));
  });
}

VX_API int __stdcall VX_SDK_SetConfig(VX_HANDLE handle, unsigned identifier, void* record, unsigned size) {
  Call call("VX_SDK_SetConfig", handle, identifier, Bytes{record, record ? size : 0}, size);
  return OnSession(call, handle, [&](DeviceSession& s) {
    if (!record) return static_cast<int>(VX_ERR_EMPTY_ARGUMENT);
    if (size == 0 || size > kLargestRecord) return static_cast<int>(VX_ERR_ARGUMENT_FORMAT);
    // The identifier goes first and the record's bytes follow unchanged, copied by length so that
    // zeros in the record survive.
    return s.Request(vxwire::kConfigSet, vxwire::U32s({identifier}) + std::string(static_cast<char*>(record), size));
  });
}

VX_API int __stdcall VX_SDK_GetConfig(VX_HANDLE handle, unsigned identifier, void* record, unsigned size) {
  // The record as it was when the call began: callers may set values in it that a reading needs.
  Call call("VX_SDK_GetConfig", handle, identifier, Bytes{record, record ? size : 0}, size);
  // Unlike VX_SDK_SetConfig, this passes record and size on as they came and leaves judging them
  // to the session.
  return OnSession(call, handle, [&](DeviceSession& s) { return s.GetConfig(identifier, record, size); });
}

// --- State, sound and talk -------------------------------------------------------------------

VX_API int __stdcall VX_SDK_SetVolume(VX_HANDLE handle, unsigned what, int volume) {
  Call call("VX_SDK_SetVolume", handle, what, volume);
  // A session keeps a single volume, so what is journaled but does not choose between several. The
  // other volume and mute functions treat it alike.
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SetVolume(volume); });
}

VX_API int __stdcall VX_SDK_GetVolume(VX_HANDLE handle, unsigned what, int* volume) {
  Call call("VX_SDK_GetVolume", handle, what, volume);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.GetVolume(volume); });
}

VX_API int __stdcall VX_SDK_SetMute(VX_HANDLE handle, unsigned what, unsigned mute) {
  Call call("VX_SDK_SetMute", handle, what, mute);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SetMute(mute); });
}

VX_API int __stdcall VX_SDK_GetMute(VX_HANDLE handle, unsigned what, unsigned* mute) {
  Call call("VX_SDK_GetMute", handle, what, mute);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.GetMute(mute); });
}

VX_API int __stdcall VX_SDK_GetState(VX_HANDLE handle, unsigned what, int* state) {
  Call call("VX_SDK_GetState", handle, what, state);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.GetState(what, state); });
}

VX_API int __stdcall VX_SDK_GetPlayRate(VX_HANDLE handle, int* framesPerSecond, int* kilobitsPerSecond) {
  Call call("VX_SDK_GetPlayRate", handle, framesPerSecond, kilobitsPerSecond);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.GetPlayRate(framesPerSecond, kilobitsPerSecond); });
}

VX_API int __stdcall VX_SDK_GetPicInfo(VX_HANDLE handle, int* width, int* height) {
  Call call("VX_SDK_GetPicInfo", handle, width, height);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.GetPicInfo(width, height); });
}

VX_API int __stdcall VX_SDK_StartVoiceCom(VX_HANDLE handle, unsigned value, VX_VoiceCallBack callback, void* user) {
  Call call("VX_SDK_StartVoiceCom", handle, value, reinterpret_cast<void*>(callback), user);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.StartTalk(value); });
}

VX_API int __stdcall VX_SDK_StopVoiceCom(VX_HANDLE handle) {
  Call call("VX_SDK_StopVoiceCom", handle);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.StopTalk(); });
}

VX_API int __stdcall VX_SDK_VoiceComSendData(VX_HANDLE handle, unsigned char* data, int length, unsigned value) {
  Call call("VX_SDK_VoiceComSendData", handle, data, length, value);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.SendTalk(data, length, value); });
}

// --- Recording and snapshots -----------------------------------------------------------------

VX_API int __stdcall VX_SDK_StartRecord(VX_HANDLE handle, char* path, unsigned a, unsigned b, int seconds) {
  Call call("VX_SDK_StartRecord", handle, Text{path}, a, b, seconds);
  // The null check comes before the call because StartRecord takes a std::string, which cannot be
  // made from a null pointer. A positive answer only covers the start: a recording that later ends
  // by its length or a failed write is reported through the event callback.
  return OnSession(call, handle, [&](DeviceSession& s) { return path ? s.StartRecord(path, seconds) : VX_ERR_EMPTY_ARGUMENT; });
}

VX_API int __stdcall VX_SDK_StopRecord(VX_HANDLE handle) {
  Call call("VX_SDK_StopRecord", handle);
  return OnSession(call, handle, [&](DeviceSession& s) { return s.StopRecord(); });
}

VX_API int __stdcall VX_SDK_CapturePicture(VX_HANDLE handle, char* path) {
  Call call("VX_SDK_CapturePicture", handle, Text{path});
  // Written out instead of using On, because two kinds of object can answer. The order differs as
  // a result: a null path is reported here even when the handle is unknown.
  if (call.Scripted()) return call.ScriptedResult();
  if (!path) return call.Done(VX_ERR_EMPTY_ARGUMENT);
  // At most one of the two lookups can succeed, since a handle names one object; the session is
  // simply tried first.
  if (auto session = Library::Instance().FindAs<DeviceSession>(handle)) return call.Done(session->CapturePicture(path));
  if (auto playback = Library::Instance().FindAs<FilePlayback>(handle))
    return call.Done(playback->CapturePicture(path));
  return call.Done(VX_ERR_PLAY_HANDLE);
}

VX_API int __stdcall VX_SDK_CaptureJPEGPicture(VX_HANDLE handle, char* path) {
  Call call("VX_SDK_CaptureJPEGPicture", handle, Text{path});
  // Only logins offer this, so a playback's handle gets VX_ERR_PLAY_HANDLE here although
  // VX_SDK_CapturePicture accepts it.
  return OnSession(call, handle, [&](DeviceSession& s) { return path ? s.CaptureJpeg(path) : VX_ERR_EMPTY_ARGUMENT; });
}

// --- Kept without effect, and not offered ----------------------------------------------------

VX_API int __stdcall VX_SDK_SetPlayerBufNumber(VX_HANDLE handle, int count) {
  Call call("VX_SDK_SetPlayerBufNumber", handle, count);
  // The count is checked but not stored: 1 or more gives VX_OK, 0 or less VX_ERR_ARGUMENT_FORMAT.
  // The lookup still matters, as an unknown handle is an error whatever the count.
  return OnSession(call, handle, [&](DeviceSession&) { return count > 0 ? VX_OK : VX_ERR_ARGUMENT_FORMAT; });
}

VX_API int __stdcall VX_SDK_SetAutoAdjust(VX_HANDLE handle) {
  Call call("VX_SDK_SetAutoAdjust", handle);
  return OnSession(call, handle, [](DeviceSession&) { return VX_OK; });
}

VX_API int __stdcall VX_SDK_GetAutoAdjust(VX_HANDLE handle) {
  Call call("VX_SDK_GetAutoAdjust", handle);
  return OnSession(call, handle, [](DeviceSession&) { return VX_OK; });
}

VX_API int __stdcall VX_SDK_InputDrawData(VX_HANDLE handle, char* data, int a, int b) {
  Call call("VX_SDK_InputDrawData", handle, data, a, b);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_ClearDrawData(VX_HANDLE handle, char* data, int a) {
  Call call("VX_SDK_ClearDrawData", handle, data, a);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_SelectPic(VX_HANDLE handle, int x, int y) {
  Call call("VX_SDK_SelectPic", handle, x, y);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_MouseMove(VX_HANDLE handle, unsigned flags, int x, int y, int left, int top, int right,
                                      int bottom) {
  Call call("VX_SDK_MouseMove", handle, flags, x, y, left, top, right, bottom);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_EnablePic(VX_HANDLE handle, char* data, int a, int b) {
  Call call("VX_SDK_EnablePic", handle, data, a, b);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_GetPlayerHandle(VX_HANDLE handle, unsigned value) {
  Call call("VX_SDK_GetPlayerHandle", handle, value);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_GetSupportAttr(VX_HANDLE handle, char* out) {
  Call call("VX_SDK_GetSupportAttr", handle, out);
  return NotOffered(call, handle);
}

VX_API int __stdcall VX_SDK_GetMediaAttr(VX_HANDLE handle, char* out) {
  Call call("VX_SDK_GetMediaAttr", handle, out);
  return NotOffered(call, handle);
}

// --- Playback --------------------------------------------------------------------------------

VX_API VX_HANDLE __stdcall VX_SDK_Playback(char* path, HWND window) {
  Call call("VX_SDK_Playback", Text{path}, window);
  if (call.Scripted()) return static_cast<VX_HANDLE>(call.ScriptedResult());
  // A null window is accepted and passed on to Open, but one that is given must exist at this
  // moment. Failures are 0, as for a login.
  if (!Library::Instance().Initialised() || !path || (window && !IsWindow(window))) return call.Done(VX_HANDLE(0));
  // Placed after the argument checks, so a call that is bad anyway returns at once, and before
  // Open, so that no playback exists while the hold lasts.
  WaitWhileOpenHeld();
  std::shared_ptr<FilePlayback> playback = FilePlayback::Open(path, window);
  if (!playback) return call.Done(VX_HANDLE(0));
  // The same order as in VX_SDK_Login: the playback gets its handle, then starts, and a failed
  // start gives the handle back.
  const VX_HANDLE handle = Library::Instance().Add(playback);
  if (handle == 0) return call.Done(VX_HANDLE(0));
  if (!playback->Start()) {
    Library::Instance().Close(handle);
    return call.Done(VX_HANDLE(0));
  }
  return call.Done(handle);
}

VX_API int __stdcall VX_SDK_StopPlayback(VX_HANDLE handle) {
  Call call("VX_SDK_StopPlayback", handle);
  if (call.Scripted()) return call.ScriptedResult();
  // Keeps a login's handle from being closed by this function, the counterpart of the check in
  // VX_SDK_Logout.
  if (!Library::Instance().FindAs<FilePlayback>(handle)) return call.Done(VX_ERR_PLAY_HANDLE);
  return call.Done(Library::Instance().Close(handle) ? VX_OK : VX_ERR_PLAY_HANDLE);
}

VX_API int __stdcall VX_SDK_PlayBackControl(VX_HANDLE handle, unsigned command, int value, int* out) {
  Call call("VX_SDK_PlayBackControl", handle, command, value, out);
  if (call.Scripted()) return call.ScriptedResult();
  // Looked up here rather than through On because the answer for an unknown handle depends on the
  // command: -1 for command 9, VX_ERR_PLAY_HANDLE for the others.
  std::shared_ptr<FilePlayback> playback = Library::Instance().FindAs<FilePlayback>(handle);
  // The query's result is a length, so its failure must not look like one.
  if (!playback) return call.Done(command == 9 ? -1 : static_cast<int>(VX_ERR_PLAY_HANDLE));
  return call.Done(playback->Control(command, value, out));
}

// --- For tests -------------------------------------------------------------------------------

VX_API unsigned __stdcall VX_SDK_TestReadJournal(char* out, unsigned size) {
  // No Call is made here, so reading the journal adds nothing to it. The text is taken once, so
  // the bytes copied and the length returned agree even if other threads go on making calls.
  const std::string text = wvjournal::CallJournal::Instance().Text();
  if (out && size > 0) {
    // Leaves one byte for the terminator. With 25 characters and a size of 10, 9 are copied, the
    // NUL goes to index 9 and the function returns 26. A size of 0 must stay excluded above, as
    // size - 1 would wrap to a huge number.
    const size_t copied = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
  }
  // The size needed for the whole text with its terminator, whatever was copied. A caller can pass
  // null to learn it, and a result larger than its buffer means the text was cut.
  return static_cast<unsigned>(text.size() + 1);
}

VX_API void __stdcall VX_SDK_TestClearJournal() { wvjournal::CallJournal::Instance().Clear(); }

VX_API void __stdcall VX_SDK_TestScriptResult(const char* function, int result) {
  // A null name is ignored without a report, as the function has no result to give one in.
  if (function) wvjournal::CallJournal::Instance().Script(function, result);
}

VX_API int __stdcall VX_SDK_TestFireCallback(VX_HANDLE handle, int kind, uintptr_t v1, uintptr_t v2, uintptr_t v3,
                                             uintptr_t v4, uintptr_t v5) {
  std::shared_ptr<vxsdk::VxObject> object = Library::Instance().Find(handle);
  if (!object) return VX_ERR_PLAY_HANDLE;
  // Null when the handle names a playback, which leaves the event kind as the only one that can be
  // fired on it.
  auto session = std::dynamic_pointer_cast<DeviceSession>(object);
  // Stands as the answer when nothing was called: no callback is set, the kind is unknown, or it
  // needs a login and the handle is a playback's.
  int result = VX_ERR_STATUS_CALLBACK;
  auto fire = [&] {
    if (kind == 'E') {
      const auto r = object->EventSlot().Get();
      // Leaves only the lambda, so the result keeps its initial error.
      if (!r.function) return;
      r.function(r.channel, static_cast<int>(v1), reinterpret_cast<void*>(v2), static_cast<int>(v3), r.user);
    } else if (session && kind == 'M') {
      const auto r = session->MessageSlot().Get();
      if (!r.function) return;
      r.function(r.channel, static_cast<int>(v1), reinterpret_cast<void*>(v2), static_cast<int>(v3), r.user);
    } else if (session && kind == 'R') {
      const auto r = session->RealDataSlot().Get();
      if (!r.function) return;
      // The five values are raw and take the types of the chosen callback, so what each one means
      // depends on kind. One used as a pointer must stay valid until this function returns.
      r.function(r.channel, static_cast<int>(v1), reinterpret_cast<void*>(v2), static_cast<int>(v3),
                 static_cast<int>(v4), static_cast<unsigned>(v5), r.user);
    } else if (session && kind == 'D') {
      const auto r = session->DrawSlot().Get();
      if (!r.function) return;
      r.function(r.channel, reinterpret_cast<HDC>(v1), reinterpret_cast<HWND>(v2), static_cast<int>(v3),
                 static_cast<int>(v4), static_cast<unsigned>(v5), r.user);
    } else if (session && kind == 'C') {
      const auto r = session->DecSlot().Get();
      if (!r.function) return;
      // Uses v1 alone, as the address of a VX_DecodedFrame prepared by the test; v2 to v5 are
      // ignored.
      r.function(r.channel, reinterpret_cast<const VX_DecodedFrame*>(v1), r.user);
    } else {
      return;
    }
    // Reached only after a callback has returned, so VX_OK means that one really ran.
    result = VX_OK;
  };
  // Calls back on a thread other than the caller's, as a login's link thread does. The join lets
  // the lambda use the locals by reference and makes result final before it is read. A callback
  // that waits for the calling thread, such as by SendMessage to one of its windows, would hang,
  // because that thread handles no messages while joined.
  std::thread(fire).join();
  return result;
}
