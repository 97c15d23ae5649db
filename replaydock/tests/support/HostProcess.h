#pragma once
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace replaydock_test {

// The test host program (replaydock_host.exe) running the playback server on a free port of
// its own; everything it prints is collected line by line. A port that another program took
// before the host could listen on it is replaced by another.
class HostProcess {
 public:
  // `flags` are the host's flags beside --port.
  explicit HostProcess(const std::vector<std::string>& flags = {});
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  int Port() const { return port_; }
  // True once the server printed that it listens.
  bool Ready() const { return ready_; }
  void Command(const std::string& line);
  // The first line holding `text` that arrived (at any time), or "" when none comes in time.
  std::string WaitForLine(const std::string& text,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
  bool Printed(const std::string& text) const;
  std::string Output() const;
  // The threads the host runs right now (its own, the server's and the system's).
  int ThreadCount() const;

 private:
  void Launch(int port, const std::vector<std::string>& flags);
  // Quits the host (ending it when it does not quit in time) and releases its pipes.
  void End();
  void ReadOutput();
  // The first line holding any of the texts, or "" when none comes in time.
  std::string WaitForAnyLine(const std::vector<std::string>& texts,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20));

  int port_ = 0;
  bool ready_ = false;
  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  std::thread reader_;
  mutable std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<std::string> lines_;
};

// A TCP port on 127.0.0.1 that was free a moment ago (another program may take it since).
int FreePort();

}  // namespace replaydock_test
