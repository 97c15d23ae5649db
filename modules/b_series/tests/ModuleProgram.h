#pragma once
#include <windows.h>

#include <string>

#include "CallbackLog.h"
#include "QivApi.h"

// A program that reaches one build of the module as the client does: Switchyard.dll with a
// "Yardmap.ini" naming <letter>_QivSDK.dll in the given (fresh) folder as current directory, and
// the module's protocol clock running faster by the divisor. The module's state lasts as long
// as the process, so each test case needs a process of its own (as ctest runs them).
class ModuleProgram {
 public:
  ModuleProgram(char letter, const std::string& folder, unsigned clockDivisor);
  ~ModuleProgram();  // back to the previous current directory
  ModuleProgram(const ModuleProgram&) = delete;
  ModuleProgram& operator=(const ModuleProgram&) = delete;

  bool Loaded() const { return loaded_; }
  LoginHandle LogIn(unsigned short port, const char* user = "admin", const char* password = "secret") const;
  // Login, the event and alarm callbacks on the channel, RealPlay into the window.
  LoginHandle StartLive(unsigned short port, HWND window, unsigned channel, CallbackLog& log) const;
  // Waits until the module holds a picture of the live session (it can take a snapshot, written
  // to the given path): a camera that has sent pictures says nothing of what a busy machine has
  // already read of them.
  bool WaitForPicture(LoginHandle handle, const std::string& snapshotPath) const;

 private:
  char letter_;
  std::string previousDirectory_;
  bool loaded_ = false;
};
