#pragma once
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "HSeriesBlocks.h"
#include "QivApi.h"

// A program that reaches the H-series module as the client does: Switchyard.dll with a
// "Yardmap.ini" in a fresh folder (the current directory) naming the module for the letters
// given, and Qiv_Init with the client's values. The module's state lasts as long as the process,
// so each test case runs in a process of its own (as ctest runs them).
class HSeriesProgram {
 public:
  // moduleFile: the module as "Yardmap.ini" names it, relative to the program's folder.
  HSeriesProgram(const std::string& folder, const std::string& letters,
                 const std::string& moduleFile = "H_QivSDK.dll");
  ~HSeriesProgram();
  HSeriesProgram(const HSeriesProgram&) = delete;
  HSeriesProgram& operator=(const HSeriesProgram&) = delete;

 private:
  std::string previousDirectory_;
};

// What the module's callbacks delivered, copied during each call as a client does. The log is
// the callbacks' user value.
class HBlockLog {
 public:
  struct Entry {
    char letter;
    int channel;
    int code;  // event code or alarm type
    int value;
    std::string data;
    void* blockUser;
    DWORD thread;
  };
  struct Found {
    char letter;
    int kind;
    int size;
    ScoutDeviceRecord record;
    void* blockUser;
  };

  static void __stdcall OnEvent(char letter, void* block, void* user);
  static void __stdcall OnAlarm(char letter, void* block, void* user);
  static void __stdcall OnSearch(char letter, void* block, void* user);

  std::vector<Entry> Events() const;
  std::vector<int> EventCodes() const;
  std::vector<Entry> Alarms() const;
  std::vector<Found> Searches() const;
  bool WaitForEvents(int code, size_t count, int milliseconds = 20000) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> events_;
  std::vector<Entry> alarms_;
  std::vector<Found> searches_;
};

// VXSDK's handle for a login through the module: the result of the journal's last VX_SDK_Login.
std::string LastVxLogin();
