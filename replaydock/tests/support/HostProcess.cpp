#include "HostProcess.h"

#include <winsock2.h>

#include "PlaybackClient.h"

namespace replaydock_test {

int FreePort() {
  StartWinsock();
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  return ntohs(address.sin_port);
}

HostProcess::HostProcess(const std::vector<std::string>& flags) {
  port_ = FreePort();
  std::string command = "replaydock_host.exe --port " + std::to_string(port_);
  for (const std::string& flag : flags) command += " \"" + flag + "\"";
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE childInput = nullptr;
  HANDLE childOutput = nullptr;
  CreatePipe(&childInput, &input_, &inherit, 0);
  CreatePipe(&output_, &childOutput, &inherit, 0);
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = childOutput;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                 &process_);
  CloseHandle(childInput);
  CloseHandle(childOutput);
  reader_ = std::thread([this] { ReadOutput(); });
  ready_ = !WaitForLine("start listen, port=" + std::to_string(port_)).empty();
}

HostProcess::~HostProcess() {
  Command("quit");
  if (process_.hProcess) {
    if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  CloseHandle(input_);
  if (reader_.joinable()) reader_.join();
  CloseHandle(output_);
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
  std::unique_lock<std::mutex> hold(lock_);
  std::string found;
  arrived_.wait_for(hold, timeout, [&] {
    for (const std::string& line : lines_) {
      if (line.find(text) != std::string::npos) {
        found = line;
        return true;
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

std::string HostProcess::Output() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::string all;
  for (const std::string& line : lines_) all += line + "\n";
  return all;
}

}  // namespace replaydock_test
