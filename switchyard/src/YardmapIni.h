#pragma once
#include <string>

// Readers of ".\Yardmap.ini" (section DeviceType), taken from the current directory, not the
// program folder. Every call reads the file afresh.

// The series letters of Device_Type, in load order (at most 99).
std::string ReadSeriesLetters();

// The module library named by Device_<letter>; "B_QivSDK.dll" when the key is missing.
std::string GetSeriesModuleName(char letter);
