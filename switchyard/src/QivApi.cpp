/*
 * Exports the C interface that programs call and routes each call to a module library. Qiv_Init
 * reads the series letters and makes the start-up instances; Qiv_Login picks or makes a module and
 * swaps its handle for an ID from the table; later calls bring that ID back through Forward, which
 * looks up the module and the module's own handle. Calls that belong to no login, such as a
 * search, go by letter instead. All shared state sits in CModuleTable, whose lock is released
 * before a module runs.
 */
#include "QivApi.h"

#include <memory>

#include "ModuleLoader.h"
#include "ModuleTable.h"
#include "YardmapIni.h"
#include "seams/LibraryMessageBox.h"

namespace {

CModuleTable& Table() { return CModuleTable::Instance(); }

// Going through unsigned char keeps the key small where char is signed: the byte 0xC8 gives 200,
// not 0xFFFFFFC8, which would fall in the range of failure codes.
uint32_t LetterKey(char letter) { return static_cast<unsigned char>(letter); }

// Calls op(module, handle) on the module serving key, with the handle that module knows the
// login by (a letter passes as itself), or answers notFound.
template <typename Result, typename Op>
Result Forward(uint32_t key, Result notFound, Op op) {
  // Resolve has released the table's lock when it returns, so op may use the table itself, as
  // Qiv_RealPlay does, and a slow module does not block other callers.
  CModuleTable::Route route = Table().Resolve(key);
  return route.module ? op(route.module, route.moduleHandle) : notFound;
}

// Gives a new instance its start-up call. Series N gets a fixed address and port in place of the
// caller's, while value and options pass through for every letter. The result of Init is ignored,
// so only an exception stops the instance from being registered.
void InitInstance(CDeviceModule* module, char letter, char* address, unsigned port, unsigned value,
                  void* options) {
  if (letter == 'N') {
    // A local array, because Init takes a char pointer that is not const and a string literal will
    // not convert to one.
    char seriesNAddress[] = "238.255.255.250";
    module->Init(seriesNAddress, 12107, value, options);
  } else {
    module->Init(address, port, value, options);
  }
}

// Makes, initialises and registers the instances of one letter. A failure or an exception
// ends this letter only.
void LoadSeries(char letter, char* address, unsigned port, unsigned value, void* options) {
  try {
    std::string fileName = GetSeriesModuleName(letter);
    if (fileName.empty()) return;
    const int instances = letter == 'H' ? CModuleTable::kSeriesHInstances : 1;
    for (int instance = 0; instance < instances; ++instance) {
      // Each instance needs a loader of its own, since a loader hands back the same module when
      // asked again.
      auto loader = std::make_unique<CModuleLoader>(fileName);
      CDeviceModule* module = loader->Load();
      // The remaining instances of the letter are not tried, but those already registered stay in
      // use.
      if (!module) return;
      // Init comes before registration, so an instance whose Init throws never becomes reachable
      // through the table.
      InitInstance(module, letter, address, port, value, options);
      uint32_t key = letter == 'H' ? CModuleTable::SeriesHKey(instance) : LetterKey(letter);
      Table().RegisterInstance(key, module, std::move(loader));
    }
  } catch (...) {
  }
}

// The module for a new login of this letter: the letter's own instance, or a fresh one for
// series M, a letter without an instance, or series H when every instance is full.
CDeviceModule* ModuleForLogin(char letter, const std::string& fileName) {
  if (letter != 'M') {
    // For H this finds the first instance with fewer than 8 live streams. Null means that none has
    // room, or that the letter has no instance, and both cases go on to a fresh module.
    if (CDeviceModule* module = Table().Find(LetterKey(letter))) return module;
  }
  // A module made here gets no Init call, unlike those made at start-up. If loading fails, the
  // loader record is dropped at the end of the function.
  auto loader = std::make_unique<CModuleLoader>(fileName);
  CDeviceModule* module = loader->Load();
  if (module) Table().KeepLoader(std::move(loader));
  return module;
}

}  // namespace

// Answers 0 on both paths, so the result does not tell the caller whether a module was loaded.
// Letters load in the order they are listed, and one that fails does not stop the next.
QIV_API int __stdcall Qiv_Init(char* address, unsigned port, unsigned value, void* options) {
  std::string letters = ReadSeriesLetters();
  if (letters.empty()) {
    ShowLibraryMessageBox(nullptr, "Failed,Please Set this Dll in Yardmap.ini!", nullptr, MB_OK);
    return 0;
  }
  for (char letter : letters) LoadSeries(letter, address, port, value, options);
  return 0;
}

// Letter 0 means every module the table knows. Table entries are kept, so letters and handles go
// on routing after a cleanup.
QIV_API int __stdcall Qiv_Cleanup(unsigned letter) {
  std::vector<CDeviceModule*> modules;
  if (letter == 0) {
    modules = Table().AllModules();
  } else if (letter == CModuleTable::kSeriesH) {
    // Find with 'H' would give a single instance with room, so the five keys are asked one by one.
    for (int instance = 0; instance < CModuleTable::kSeriesHInstances; ++instance) {
      if (CDeviceModule* module = Table().Find(CModuleTable::SeriesHKey(instance))) modules.push_back(module);
    }
  } else if (CDeviceModule* module = Table().Find(letter)) {
    modules.push_back(module);
  }
  // The pointers were collected first, so the table is not locked during these calls.
  for (CDeviceModule* module : modules) module->Cleanup();
  // Letter 0 reports 1 even when there was no module to clean up; a single letter reports 1 only
  // if it had one.
  return letter == 0 || !modules.empty() ? 1 : 0;
}

QIV_API int __stdcall Qiv_SetSearchCallBack(unsigned letter, DeviceCallBack callback, void* user) {
  // The true makes Find ignore live counts, so H reaches its first instance even when all are
  // full.
  CDeviceModule* module = Table().Find(letter, true);
  return module ? module->SetSearchCallBack(callback, user) : 0;
}

QIV_API int __stdcall Qiv_SearchDevice(unsigned letter) {
  CDeviceModule* module = Table().Find(letter, true);
  return module ? module->SearchDevice() : 0;
}

QIV_API LoginHandle __stdcall Qiv_Login(char letter, const char* address, const char* user, const char* password,
                                        unsigned short port, char* extra) {
  // Read from the file at each login, so a letter added after Qiv_Init can still log in, on a
  // fresh module.
  std::string fileName = GetSeriesModuleName(letter);
  if (fileName.empty()) return 0;
  CDeviceModule* module = ModuleForLogin(letter, fileName);
  if (!module) return 0;
  const LoginHandle moduleHandle = module->Login(address, user, password, port, extra);
  if (moduleHandle == 0) return 0;
  // A module reads a value below the first login handle as "no session": such a login is of
  // no use to anyone.
  const LoginHandle handle = moduleHandle < kFirstLoginHandle ? 0 : Table().RegisterLogin(module, moduleHandle);
  // Reached when the module's handle is too low or no ID is left. The session is closed with the
  // module's own handle, as the caller never gets one. A failure code is not 0 and so does not
  // come here.
  if (handle == 0) module->Logout(moduleHandle);
  return handle;
}

QIV_API int __stdcall Qiv_RealPlay(LoginHandle handle, void* window) {
  return Forward(handle, 0, [&](CDeviceModule* m, LoginHandle moduleHandle) {
    // Only this call raises a count; logging in does not. H logins that play nothing therefore all
    // land on the same instance.
    Table().ChangeLiveCount(m, +1);
    return m->RealPlay(moduleHandle, window);
  });
}

QIV_API int __stdcall Qiv_StopRealPlay(LoginHandle handle) {
  return Forward(handle, 0, [&](CDeviceModule* m, LoginHandle moduleHandle) {
    // The table stops at 0, so surplus stops do not give an H instance extra room.
    Table().ChangeLiveCount(m, -1);
    return m->StopRealPlay(moduleHandle);
  });
}

QIV_API int __stdcall Qiv_SetMute(LoginHandle handle, unsigned what, unsigned mute) {
  if (handle == 0) return 0;
  return Forward(handle, 0, [&](CDeviceModule* m, LoginHandle moduleHandle) {
    return m->SetMute(moduleHandle, what, mute);
  });
}

QIV_API int __stdcall Qiv_InputDrawData(LoginHandle handle, char* data, int a, int b) {
  // Zero alone gives -1; any other handle the table does not know gives 0.
  if (handle == 0) return -1;
  return Forward(handle, 0, [&](CDeviceModule* m, LoginHandle moduleHandle) {
    return m->InputDrawData(moduleHandle, data, a, b);
  });
}

// Takes a letter, so no login is needed; for H it uses the first instance with room. The result is
// the module's own value and is not entered in the table.
QIV_API LoginHandle __stdcall Qiv_Playback(unsigned letter, char* path, void* window) {
  return Forward(letter, LoginHandle(0), [&](CDeviceModule* m, LoginHandle) { return m->Playback(path, window); });
}

QIV_API int __stdcall Qiv_GetSDKVersion(unsigned letter, char* out) {
  return Forward(letter, 0, [&](CDeviceModule* m, LoginHandle) { return m->GetSDKVersion(out); });
}

QIV_API int __stdcall Qiv_Upgrade(unsigned letter, void* data) {
  return Forward(letter, 0, [&](CDeviceModule* m, LoginHandle) { return m->Upgrade(data); });
}

// The handle only selects the module. It is not passed on, because the module's method takes no
// handle.
QIV_API int __stdcall Qiv_SetRealPlayMode(LoginHandle handle, unsigned a, int b, unsigned c, unsigned d) {
  return Forward(handle, 0, [&](CDeviceModule* m, LoginHandle) { return m->SetRealPlayMode(a, b, c, d); });
}

QIV_API const char* __stdcall Qiv_GetErrorMsg(LoginHandle handle) {
  // The cast sets the result type: from a bare nullptr the template would deduce nullptr_t and
  // could not return a text pointer.
  return Forward(handle, static_cast<const char*>(nullptr), [&](CDeviceModule* m, LoginHandle) { return m->GetErrorMsg(0); });
}

// The rest pass their arguments on unchanged, except that the login handle becomes the one
// the module issued (the lambda's parameter stands in for the caller's handle).
#define QIV_FORWARD(name, params, args)                                                           \
  QIV_API int __stdcall Qiv_##name params {                                                      \
    return Forward(handle, 0, [&](CDeviceModule* m, LoginHandle handle) { return m->name args; }); \
  }

// The route stays in the table, so later calls on the handle still reach the module. The first
// parameter must be called handle in each use of the macro, since its body names it.
QIV_FORWARD(Logout, (LoginHandle handle), (handle))
QIV_FORWARD(SetConnectTime, (LoginHandle handle, unsigned seconds), (handle, seconds))
QIV_FORWARD(SetReconnect, (LoginHandle handle, unsigned seconds), (handle, seconds))
QIV_FORWARD(SetDrawWnd, (LoginHandle handle, void* window), (handle, window))
QIV_FORWARD(SetRealDataCallBack, (LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user),
            (handle, channel, callback, user))
QIV_FORWARD(SetEventCallBack, (LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user),
            (handle, channel, callback, user))
QIV_FORWARD(SetDecCallBack, (LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user),
            (handle, channel, callback, user))
QIV_FORWARD(SetMessageCallBack, (LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user),
            (handle, channel, callback, user))
QIV_FORWARD(SetDrawCallBack, (LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user),
            (handle, channel, callback, user))
QIV_FORWARD(PTZControl, (LoginHandle handle, unsigned command, unsigned speed), (handle, command, speed))
QIV_FORWARD(PTZControlEx, (LoginHandle handle, unsigned value), (handle, value))
QIV_FORWARD(PTZPreset, (LoginHandle handle, unsigned action, unsigned preset), (handle, action, preset))
QIV_FORWARD(TransPTZ, (LoginHandle handle, char* data, unsigned length), (handle, data, length))
QIV_FORWARD(SetVolume, (LoginHandle handle, unsigned what, int volume), (handle, what, volume))
QIV_FORWARD(GetVolume, (LoginHandle handle, unsigned what, int* volume), (handle, what, volume))
QIV_FORWARD(GetMute, (LoginHandle handle, unsigned what, unsigned* mute), (handle, what, mute))
QIV_FORWARD(GetState, (LoginHandle handle, unsigned what, int* state), (handle, what, state))
QIV_FORWARD(StopPlayback, (LoginHandle handle), (handle))
QIV_FORWARD(PlayBackControl, (LoginHandle handle, unsigned command, int value, int* out),
            (handle, command, value, out))
QIV_FORWARD(StartRecord, (LoginHandle handle, char* path, unsigned a, unsigned b, int c), (handle, path, a, b, c))
QIV_FORWARD(StopRecord, (LoginHandle handle), (handle))
QIV_FORWARD(CapturePicture, (LoginHandle handle, char* path), (handle, path))
QIV_FORWARD(CaptureJPEGPicture, (LoginHandle handle, char* path), (handle, path))
QIV_FORWARD(SetPlayerBufNumber, (LoginHandle handle, int count), (handle, count))
QIV_FORWARD(SetAutoAdjust, (LoginHandle handle), (handle))
QIV_FORWARD(GetAutoAdjust, (LoginHandle handle), (handle))
QIV_FORWARD(StartVoiceCom, (LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user),
            (handle, channel, callback, user))
QIV_FORWARD(StopVoiceCom, (LoginHandle handle), (handle))
QIV_FORWARD(VoiceComSendData, (LoginHandle handle, unsigned char* data, int length, unsigned flags),
            (handle, data, length, flags))
QIV_FORWARD(ClearDrawData, (LoginHandle handle, char* data, int a), (handle, data, a))
QIV_FORWARD(SelectPic, (LoginHandle handle, POINT point), (handle, point))
QIV_FORWARD(MouseMove, (LoginHandle handle, unsigned flags, POINT point, RECT rect), (handle, flags, point, rect))
QIV_FORWARD(EnablePic, (LoginHandle handle, char* data, int a, int b), (handle, data, a, b))
QIV_FORWARD(GetPicInfo, (LoginHandle handle, int* a, int* b), (handle, a, b))
QIV_FORWARD(SetConfig, (LoginHandle handle, unsigned type, void* record, unsigned size), (handle, type, record, size))
QIV_FORWARD(GetConfig, (LoginHandle handle, unsigned type, void* record, unsigned size), (handle, type, record, size))
QIV_FORWARD(GetPlayRate, (LoginHandle handle, int* a, int* b), (handle, a, b))
QIV_FORWARD(GetPlayerHandle, (LoginHandle handle, unsigned value), (handle, value))
QIV_FORWARD(GetSupportAttr, (LoginHandle handle, char* out), (handle, out))
QIV_FORWARD(PauseDecode, (LoginHandle handle), (handle))
QIV_FORWARD(ResumeDecode, (LoginHandle handle), (handle))
QIV_FORWARD(GetMediaAttr, (LoginHandle handle, char* out), (handle, out))
