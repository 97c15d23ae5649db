// Our stand-in of the restart helper that the main client starts after a crash: it notes its
// start in "Wardboot.log" beside it, waits for the crashed client (the process that started it)
// to end, then starts "Wardvue.exe" of its own folder again, with that folder as current
// folder. A client that crashes again within a minute of the last restart is not restarted, so
// a client that cannot start never loops. "Wardboot.ini" beside it may set another gap:
// [Restart] MinSeconds=<n>.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr DWORD kWaitForCrashedMs = 60000;
constexpr int kMinSecondsBetweenRestarts = 60;

std::string Folder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path, length < MAX_PATH ? length : 0);
  return text.substr(0, text.find_last_of('\\') + 1);
}

void Note(const std::string& folder, const char* what, long long value) {
  if (FILE* log = std::fopen((folder + "Wardboot.log").c_str(), "ab")) {
    std::fprintf(log, "%lld %s %lld\r\n", static_cast<long long>(std::time(nullptr)), what, value);
    std::fclose(log);
  }
}

DWORD ParentProcessId() {
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

// The time of the last restart noted in the log, or 0.
long long LastRestart(const std::string& folder) {
  long long last = 0;
  if (FILE* log = std::fopen((folder + "Wardboot.log").c_str(), "rb")) {
    char line[128];
    while (std::fgets(line, sizeof line, log)) {
      long long when = 0, pid = 0;
      char what[32] = {};
      if (std::sscanf(line, "%lld %31s %lld", &when, what, &pid) == 3 && std::string(what) == "restarted") last = when;
    }
    std::fclose(log);
  }
  return last;
}

bool StartClient(const std::string& folder, DWORD* processId) {
  const std::string program = folder + "Wardvue.exe";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    return false;
  }
  *processId = process.dwProcessId;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

int main() {
  const std::string folder = Folder();
  const DWORD crashed = ParentProcessId();
  Note(folder, "started-after", crashed);

  const long long previous = LastRestart(folder);
  const long long gap = GetPrivateProfileIntA("Restart", "MinSeconds", kMinSecondsBetweenRestarts,
                                             (folder + "Wardboot.ini").c_str());
  if (previous && std::time(nullptr) - previous < gap) {
    Note(folder, "too-soon-since", previous);
    return 1;
  }
  if (HANDLE process = crashed ? OpenProcess(SYNCHRONIZE, FALSE, crashed) : nullptr) {
    WaitForSingleObject(process, kWaitForCrashedMs);
    CloseHandle(process);
  }
  DWORD client = 0;
  if (!StartClient(folder, &client)) {
    Note(folder, "cannot-start", static_cast<long long>(GetLastError()));
    return 2;
  }
  Note(folder, "restarted", client);
  return 0;
}
