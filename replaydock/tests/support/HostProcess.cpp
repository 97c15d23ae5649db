/*
 * Starts the host program as a child process with its standard input and output on pipes, and
 * gathers what it prints. Launch starts a reader thread that cuts the output into lines and
 * appends them to lines_; the waiting and searching methods scan that list from the caller's
 * thread, so lock_ guards it and arrived_ wakes the waiters. The constructor pairs each Launch
 * with a later End, either before the next attempt or in the destructor.
 */
#include "HostProcess.h"

#include <winsock2.h>

#include <tlhelp32.h>

#include "PlaybackClient.h"

namespace replaydock_test {

namespace {
constexpr int kListenAttempts = 5;
const char kBindFailed[] = "StartListen bind() error";
}  // namespace

int FreePort() {
  StartWinsock();
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  // The port in `address` is still 0, so bind lets the system pick a free one and getsockname
  // reads back which it was. Closing the probe gives the port up again for the host to bind.
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  return ntohs(address.sin_port);
}

HostProcess::HostProcess(const std::vector<std::string>& flags) {
  // The port was free when probed, but any other program may bind it before the host does;
  // the host then says so and is started again on another port.
  for (int attempt = 0; attempt < kListenAttempts && !ready_; ++attempt) {
    // End has to come before the next Launch: assigning to reader_ while it still holds a joinable
    // thread would terminate the test program.
    if (attempt > 0) End();
    Launch(FreePort(), flags);
    const std::string listening = "start listen, port=" + std::to_string(port_);
    const std::string said = WaitForAnyLine({listening, kBindFailed});
    ready_ = said.find(listening) != std::string::npos;
    if (said.empty()) break;  // a host that says nothing at all is not tried again
  }
}

HostProcess::~HostProcess() { End(); }

void HostProcess::Launch(int port, const std::vector<std::string>& flags) {
  port_ = port;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Lines of an earlier attempt must go, or the next wait would at once find the old bind error
    // and count the new host as failed.
    lines_.clear();
  }
  std::string command = "replaydock_host.exe --port " + std::to_string(port_);
  for (const std::string& flag : flags) command += " \"" + flag + "\"";
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE childInput = nullptr;
  HANDLE childOutput = nullptr;
  CreatePipe(&childInput, &input_, &inherit, 0);
  CreatePipe(&output_, &childOutput, &inherit, 0);
  // The child must not inherit our ends of the pipes. If it held a copy of the writing end of its
  // own input, closing input_ would not show it an end of file.
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = childOutput;
  // CreateProcessA takes a writable, null-terminated command line, hence the copy into a buffer.
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                 &process_);
  // Once the child has its own copies, ours must be closed: ReadFile in ReadOutput fails at the
  // host's end only when no writing handle to the output pipe is left, and End joins that thread.
  CloseHandle(childInput);
  CloseHandle(childOutput);
  reader_ = std::thread([this] { ReadOutput(); });
}

void HostProcess::End() {
  Command("quit");
  if (process_.hProcess) {
    if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = PROCESS_INFORMATION{};
  }
  if (input_) CloseHandle(input_);
  input_ = nullptr;
  // The reader is joined before output_ is closed because it reads from that handle until the pipe
  // breaks.
  if (reader_.joinable()) reader_.join();
  if (output_) CloseHandle(output_);
  output_ = nullptr;
}

void HostProcess::Command(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(input_, text.data(), DWORD(text.size()), &written, nullptr);
}

void HostProcess::ReadOutput() {
  std::string partial;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(output_, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    partial.append(buffer, got);
    // One read may hold several lines or part of one. From "ab\r\ncd" this stores "ab" and keeps
    // "cd" in `partial` until its newline arrives.
    for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
      std::string line = partial.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      partial.erase(0, end + 1);
      std::lock_guard<std::mutex> hold(lock_);
      lines_.push_back(std::move(line));
      arrived_.notify_all();
    }
  }
}

std::string HostProcess::WaitForLine(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitForAnyLine({text}, timeout);
}

std::string HostProcess::WaitForAnyLine(const std::vector<std::string>& texts,
                                        std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock_);
  std::string found;
  // The predicate runs before the first wait, so lines that came earlier count too. Lines form the
  // outer loop: the earliest matching line wins, whatever the order of the texts.
  arrived_.wait_for(hold, timeout, [&] {
    for (const std::string& line : lines_) {
      for (const std::string& text : texts) {
        if (line.find(text) != std::string::npos) {
          found = line;
          return true;
        }
      }
    }
    return false;
  });
  return found;
}

bool HostProcess::Printed(const std::string& text) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

int HostProcess::ThreadCount() const {
  // A thread snapshot covers the whole system whatever process id is passed, so the loop picks out
  // the host's threads by their owner.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == process_.dwProcessId) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

std::string HostProcess::Output() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::string all;
  for (const std::string& line : lines_) all += line + "\n";
  return all;
}

}  // namespace replaydock_test
