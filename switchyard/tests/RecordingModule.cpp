// A device module for the dispatcher's tests: every instance records each call it receives
// (with its creation number) in one log that the test reads back through extra exports.
#include <windows.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>

#include "DeviceModule.h"

namespace {

// Guards the globals below. The mutex is not recursive and Record takes it, so a method that reads
// a global must let go of it before it records.
std::mutex g_lock;
std::string g_log;
// Number for the next instance. It counts up for as long as the library stays loaded, and none of
// the test controls resets it.
int g_instances = 0;
// Number of the instance whose Init throws. Instances count from 0, so -1 matches none.
int g_throwInInitOf = -1;
// Shared by all instances, so two modules do not hand out the same handle and a test can tell from
// a handle which login it came from.
LoginHandle g_nextHandle = kFirstLoginHandle;
LoginHandle g_forcedLoginResult = 0;
// Kept apart from the forced value so that 0 can be forced as well.
bool g_forceLogin = false;

// Builds one log line from the instance number and the printf-style text, and appends it. Instance
// 2 with "Logout %u" and handle 5 gives "2 Logout 5" and a newline. A line that outgrows the
// buffer is cut at 511 characters, as vsnprintf is given just the room left after the number.
void Record(int instance, const char* format, ...) {
  char line[512];
  int used = std::snprintf(line, sizeof line, "%d ", instance);
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + used, sizeof line - used, format, args);
  va_end(args);
  // Taken after the formatting, and held over both appends so that lines from different threads do
  // not mix.
  std::lock_guard<std::mutex> hold(g_lock);
  g_log += line;
  g_log += '\n';
}

// Apart from Init, Login and GetErrorMsg, the overrides log their name and arguments through Note
// and return its 7. Pointers printed with %p are logged as addresses and what they point to is
// left unwritten, so a test can check that the very same pointer came through. Arguments printed
// with %s are read as text, output buffers included, so the caller must put a terminated string in
// them before the call.
class RecordingModule : public CDeviceModule {
 public:
  RecordingModule() {
    std::lock_guard<std::mutex> hold(g_lock);
    // Read and raised under one lock, so instances made on different threads get different
    // numbers. The first is 0.
    m_Index = g_instances++;
  }

  // The call is logged before the throw, so a failed Init still shows up in the log. The setting
  // is not used up by throwing: a second Init on the same instance throws again.
  int Init(char* address, unsigned port, unsigned value, void* options) override {
    Record(m_Index, "Init %s %u %u %p", address, port, value, options);
    bool fail;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      fail = g_throwInInitOf == m_Index;
    }
    if (fail) throw std::runtime_error("init failed");
    return 1;
  }
  int Cleanup() override { return Note("Cleanup"); }
  // Callbacks are left out of the log here and in the other callback setters; the user pointer
  // stands for the registration.
  int SetSearchCallBack(DeviceCallBack, void* user) override { return Note("SetSearchCallBack %p", user); }
  int SearchDevice() override { return Note("SearchDevice"); }
  // Returns the next handle from the shared counter, or the forced result. A forced login leaves
  // the counter where it was.
  LoginHandle Login(const char* address, const char* user, const char* password, unsigned short port,
                    char* extra) override {
    LoginHandle handle;
    {
      // The inner block ends the lock before Record takes it again; without it the thread would
      // lock a mutex it already holds.
      std::lock_guard<std::mutex> hold(g_lock);
      handle = g_forceLogin ? g_forcedLoginResult : g_nextHandle++;
    }
    // A null extra is logged as "-", because %s needs a real string.
    Record(m_Index, "Login %s %s %s %u %s -> %u", address, user, password, port, extra ? extra : "-", handle);
    return handle;
  }
  int Logout(LoginHandle h) override { return Note("Logout %u", h); }
  int SetConnectTime(LoginHandle h, unsigned s) override { return Note("SetConnectTime %u %u", h, s); }
  int SetReconnect(LoginHandle h, unsigned s) override { return Note("SetReconnect %u %u", h, s); }
  int RealPlay(LoginHandle h, void* w) override { return Note("RealPlay %u %p", h, w); }
  int SetRealPlayMode(unsigned a, int b, unsigned c, unsigned d) override {
    return Note("SetRealPlayMode %u %d %u %u", a, b, c, d);
  }
  int StopRealPlay(LoginHandle h) override { return Note("StopRealPlay %u", h); }
  int SetDrawWnd(LoginHandle h, void* w) override { return Note("SetDrawWnd %u %p", h, w); }
  int SetRealDataCallBack(LoginHandle h, unsigned c, DeviceCallBack, void* u) override {
    return Note("SetRealDataCallBack %u %u %p", h, c, u);
  }
  int SetEventCallBack(LoginHandle h, unsigned c, DeviceCallBack, void* u) override {
    return Note("SetEventCallBack %u %u %p", h, c, u);
  }
  int SetDecCallBack(LoginHandle h, unsigned c, DeviceCallBack, void* u) override {
    return Note("SetDecCallBack %u %u %p", h, c, u);
  }
  int SetMessageCallBack(LoginHandle h, unsigned c, DeviceCallBack, void* u) override {
    return Note("SetMessageCallBack %u %u %p", h, c, u);
  }
  int SetDrawCallBack(LoginHandle h, unsigned c, DeviceCallBack, void* u) override {
    return Note("SetDrawCallBack %u %u %p", h, c, u);
  }
  int PTZControl(LoginHandle h, unsigned c, unsigned s) override { return Note("PTZControl %u %u %u", h, c, s); }
  int PTZControlEx(LoginHandle h, unsigned v) override { return Note("PTZControlEx %u %u", h, v); }
  int PTZPreset(LoginHandle h, unsigned a, unsigned p) override { return Note("PTZPreset %u %u %u", h, a, p); }
  int TransPTZ(LoginHandle h, char* d, unsigned l) override { return Note("TransPTZ %u %s %u", h, d, l); }
  int SetVolume(LoginHandle h, unsigned w, int v) override { return Note("SetVolume %u %u %d", h, w, v); }
  int GetVolume(LoginHandle h, unsigned w, int* v) override { return Note("GetVolume %u %u %p", h, w, v); }
  int SetMute(LoginHandle h, unsigned w, unsigned m) override { return Note("SetMute %u %u %u", h, w, m); }
  int GetMute(LoginHandle h, unsigned w, unsigned* m) override { return Note("GetMute %u %u %p", h, w, m); }
  int GetState(LoginHandle h, unsigned w, int* s) override { return Note("GetState %u %u %p", h, w, s); }
  // The handle is Note's 7, not one from the login counter.
  LoginHandle Playback(char* p, void* w) override { return Note("Playback %s %p", p, w); }
  int StopPlayback(LoginHandle h) override { return Note("StopPlayback %u", h); }
  int PlayBackControl(LoginHandle h, unsigned c, int v, int* o) override {
    return Note("PlayBackControl %u %u %d %p", h, c, v, o);
  }
  int StartRecord(LoginHandle h, char* p, unsigned a, unsigned b, int c) override {
    return Note("StartRecord %u %s %u %u %d", h, p, a, b, c);
  }
  int StopRecord(LoginHandle h) override { return Note("StopRecord %u", h); }
  int CapturePicture(LoginHandle h, char* p) override { return Note("CapturePicture %u %s", h, p); }
  int CaptureJPEGPicture(LoginHandle h, char* p) override { return Note("CaptureJPEGPicture %u %s", h, p); }
  int SetPlayerBufNumber(LoginHandle h, int c) override { return Note("SetPlayerBufNumber %u %d", h, c); }
  int SetAutoAdjust(LoginHandle h) override { return Note("SetAutoAdjust %u", h); }
  int GetAutoAdjust(LoginHandle h) override { return Note("GetAutoAdjust %u", h); }
  int StartVoiceCom(LoginHandle h, unsigned c, DeviceCallBack, void* u) override {
    return Note("StartVoiceCom %u %u %p", h, c, u);
  }
  int StopVoiceCom(LoginHandle h) override { return Note("StopVoiceCom %u", h); }
  int VoiceComSendData(LoginHandle h, unsigned char* d, int l, unsigned f) override {
    // The data is printed up to its terminating zero. The length is logged but does not limit the
    // read, so test data must be a terminated string.
    return Note("VoiceComSendData %u %s %d %u", h, reinterpret_cast<char*>(d), l, f);
  }
  int GetSDKVersion(char* out) override { return Note("GetSDKVersion %s", out); }
  int InputDrawData(LoginHandle h, char* d, int a, int b) override {
    return Note("InputDrawData %u %s %d %d", h, d, a, b);
  }
  int ClearDrawData(LoginHandle h, char* d, int a) override { return Note("ClearDrawData %u %s %d", h, d, a); }
  int SelectPic(LoginHandle h, POINT p) override { return Note("SelectPic %u %ld %ld", h, p.x, p.y); }
  int MouseMove(LoginHandle h, unsigned f, POINT p, RECT r) override {
    // Logged in the order flags, point x and y, then the rectangle's left, top, right and bottom.
    // The LONG fields need %ld.
    return Note("MouseMove %u %u %ld %ld %ld %ld %ld %ld", h, f, p.x, p.y, r.left, r.top, r.right, r.bottom);
  }
  int EnablePic(LoginHandle h, char* d, int a, int b) override { return Note("EnablePic %u %s %d %d", h, d, a, b); }
  int GetPicInfo(LoginHandle h, int* a, int* b) override { return Note("GetPicInfo %u %p %p", h, a, b); }
  int SetConfig(LoginHandle h, unsigned t, void* r, unsigned s) override {
    return Note("SetConfig %u %u %p %u", h, t, r, s);
  }
  int GetConfig(LoginHandle h, unsigned t, void* r, unsigned s) override {
    return Note("GetConfig %u %u %p %u", h, t, r, s);
  }
  int GetPlayRate(LoginHandle h, int* a, int* b) override { return Note("GetPlayRate %u %p %p", h, a, b); }
  int GetPlayerHandle(LoginHandle h, unsigned v) override { return Note("GetPlayerHandle %u %u", h, v); }
  int Upgrade(void* d) override { return Note("Upgrade %p", d); }
  int GetSupportAttr(LoginHandle h, char* o) override { return Note("GetSupportAttr %u %s", h, o); }
  int PauseDecode(LoginHandle h) override { return Note("PauseDecode %u", h); }
  int ResumeDecode(LoginHandle h) override { return Note("ResumeDecode %u", h); }
  int GetMediaAttr(LoginHandle h, char* o) override { return Note("GetMediaAttr %u %s", h, o); }
  // Note's 7 is dropped, since the return type is text. The literal lives as long as the library
  // is loaded.
  const char* GetErrorMsg(unsigned v) override {
    Note("GetErrorMsg %u", v);
    return "recorded error";
  }

 private:
  // Records the call and answers with a value no dispatcher would make up.
  template <typename... Args>
  int Note(const char* format, Args... args) {
    // The arguments end up in a C variadic call, which converts nothing to suit the format, so
    // each conversion must match its argument's type and order.
    Record(m_Index, format, args...);
    return 7;
  }

  int m_Index;
};

}  // namespace

// The caller must set the slot to null first: a null slot pointer or a slot already in use gives 0
// and creates nothing. On success the slot holds the sole pointer to the new instance, as no list
// of instances is kept here.
extern "C" __declspec(dllexport) int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  *slot = new RecordingModule;
  return 1;
}

// Test controls.
extern "C" __declspec(dllexport) const char* RecordingModule_Log() {
  // Static, so the returned text outlives the call and later records do not move it. The next call
  // overwrites it, so a test that compares two states must copy the first.
  static std::string copy;
  std::lock_guard<std::mutex> hold(g_lock);
  copy = g_log;
  return copy.c_str();
}

// Empties the log alone. Instance numbers, the handle counter, a forced login result and the
// throwing instance all carry over into the next test.
extern "C" __declspec(dllexport) void RecordingModule_Clear() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_log.clear();
}

// Takes the creation number, so it can be set before that instance exists. Passing -1 turns it
// off.
extern "C" __declspec(dllexport) void RecordingModule_ThrowInInitOf(int instance) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_throwInInitOf = instance;
}

// Holds for all instances from here on. Nothing in this library sets the flag back, so logins that
// need counted handles must come before this call.
extern "C" __declspec(dllexport) void RecordingModule_ForceLoginResult(LoginHandle handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_forceLogin = true;
  g_forcedLoginResult = handle;
}
