#pragma once
// The controls of IdentityTestModule.dll (linked directly; Switchyard loads the same library).
#include "DeviceModule.h"

extern "C" {
__declspec(dllimport) void TestModule_Reset();
__declspec(dllimport) void TestModule_ForceLogin(LoginHandle result);
__declspec(dllimport) void TestModule_SetRecord(unsigned type, const void* record, unsigned size);
__declspec(dllimport) int TestModule_GetRecord(unsigned type, void* out, unsigned size);
__declspec(dllimport) void TestModule_ForceGetResult(unsigned type, int result);
__declspec(dllimport) const char* TestModule_Log();
}
