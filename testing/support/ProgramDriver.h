#pragma once
// Drives whole programs from a test: starts a program of a folder with that folder as its
// current folder, finds its top-level windows, waits for its end, ends it by its handle, and
// reads what it left in the current user's registry. Waits are bounded and poll.
#include <windows.h>

#include <string>

namespace testing_support {

class ProgramProcess {
 public:
  ProgramProcess() = default;
  // A program still running is ended.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Starts folder + program (folder with its trailing backslash) in folder. It inherits this
  // process's environment (set a seam's variable before).
  bool Start(const std::string& folder, const std::string& program, const std::string& arguments = "");
  // Whether it ended within timeoutMs; its exit code then.
  bool WaitForExit(DWORD timeoutMs);
  DWORD ExitCode() const;
  bool Running() const;
  // Ends it now and waits for the end.
  void End();

  // A visible top-level window of the process whose title contains the text (UTF-8), or whose
  // class is className when one is given; null when none comes within timeoutMs.
  HWND WaitForWindow(const std::string& titlePart, DWORD timeoutMs, const wchar_t* className = nullptr) const;
  // Any top-level window of the process (visible or not) now.
  HWND AnyWindow() const;
  DWORD Id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_ = {};
};

// The current user's REG_SZ value (UTF-8); empty when it is missing.
std::string ReadUserRegistryText(const std::string& key, const std::string& value);
// Removes the current user's key with everything below it.
void DeleteUserRegistryKey(const std::string& key);
// The folder of the running program (the test programs' folder), with its trailing backslash.
std::string ThisProgramFolder();
// Copies every file (not the folders) of from into to (both with their trailing backslash).
bool CopyFolderFiles(const std::string& from, const std::string& to);

}  // namespace testing_support
