#pragma once
// The scripted device module's controls, for a test that loads ScriptedModule.dll in its own
// process (the same library the device API loads): results of the calls, device states and
// rates, and events and alarms raised on the callbacks the client registered. Handle 0 names
// the newest login.
#include <windows.h>

struct ScriptedModuleControl {
  void(__cdecl* SetResult)(const char* call, int result);  // Login (0 fails), RealPlay, StartRecord, ...
  void(__cdecl* SetState)(unsigned what, int result, int value);
  void(__cdecl* SetPlayRate)(int a, int b);
  void(__cdecl* SetLetter)(char letter);
  void(__cdecl* Reset)();
  unsigned(__cdecl* LastHandle)();
  int(__cdecl* RaiseEvent)(unsigned handle, int code, int value);
  int(__cdecl* RaiseAlarm)(unsigned handle, int type, void* data, int length);
  // The model code of the identity record (reset: "C1F1S0Z0N1P0L0V0").
  void(__cdecl* SetModelCode)(const char* code);
  // Login, StopRealPlay and PTZPreset stall up to milliseconds while set (0 lets them go), as
  // calls to a device that does not answer.
  void(__cdecl* SetHold)(const char* call, unsigned milliseconds);

  // Loads the library at path (the one the fixture's Yardmap.ini names); false when an export
  // is missing.
  bool Load(const char* path) {
    HMODULE module = LoadLibraryA(path);
    if (!module) return false;
    SetResult = reinterpret_cast<decltype(SetResult)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedSetResult")));
    SetState = reinterpret_cast<decltype(SetState)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedSetState")));
    SetPlayRate = reinterpret_cast<decltype(SetPlayRate)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedSetPlayRate")));
    SetLetter = reinterpret_cast<decltype(SetLetter)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedSetLetter")));
    Reset = reinterpret_cast<decltype(Reset)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedReset")));
    LastHandle = reinterpret_cast<decltype(LastHandle)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedLastHandle")));
    RaiseEvent = reinterpret_cast<decltype(RaiseEvent)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedRaiseEvent")));
    RaiseAlarm = reinterpret_cast<decltype(RaiseAlarm)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedRaiseAlarm")));
    SetModelCode = reinterpret_cast<decltype(SetModelCode)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedSetModelCode")));
    SetHold = reinterpret_cast<decltype(SetHold)>(reinterpret_cast<void*>(GetProcAddress(module, "ScriptedSetHold")));
    return SetResult && SetState && SetPlayRate && SetLetter && Reset && LastHandle && RaiseEvent && RaiseAlarm &&
           SetModelCode && SetHold;
  }
};
