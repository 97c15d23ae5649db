#include "LiveRoadFixture.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdlib>

using testing_support::WaitUntil;

LiveRoad::LiveRoad(unsigned clockDivisor) : clockDivisor_(clockDivisor) {}

void LiveRoad::SetUp() {
  ASSERT_TRUE(camera_.Listening());
  SetEnvironmentVariableA("WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR", std::to_string(clockDivisor_).c_str());
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  previousDirectory_ = cwd;
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.Path().c_str()));
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("Yardmap.ini"),
                                              "[DeviceType]\r\nDevice_Type=B\r\nDevice_B=B_QivSDK.dll\r\n"));
  unsigned char rates[4] = {3, 6, 10, 0};
  char address[] = "239.255.255.250";
  Qiv_Init(address, 8002, 10, rates);
  ASSERT_NE(GetModuleHandleA("B_QivSDK.dll"), nullptr);
}

void LiveRoad::TearDown() { SetCurrentDirectoryA(previousDirectory_.c_str()); }

LoginHandle LiveRoad::LogIn(fakes::FakeBCamera& camera, const char* user, const char* password) {
  return Qiv_Login('B', "127.0.0.1", user, password, camera.Port(), nullptr);
}

LoginHandle LiveRoad::StartLive(fakes::FakeBCamera& camera, HWND window, unsigned channel) {
  const LoginHandle handle = LogIn(camera);
  EXPECT_GE(handle, kFirstLoginHandle);
  EXPECT_EQ(Qiv_SetEventCallBack(handle, channel, &CallbackLog::OnEvent, &log_), 1);
  EXPECT_EQ(Qiv_SetMessageCallBack(handle, channel, &CallbackLog::OnAlarm, &log_), 1);
  EXPECT_EQ(Qiv_RealPlay(handle, window), 1);
  return handle;
}

uint32_t LiveRoad::MiddleColour(HWND window) {
  const testing_support::Capture capture = testing_support::CaptureWindow(window);
  if (capture.width < 8 || capture.height < 8) return 0xFFFFFFFF;
  return capture.MeanOf(capture.width / 4, capture.height / 3, capture.width * 3 / 4, capture.height * 5 / 6);
}

bool LiveRoad::LooksLike(uint32_t rgb, uint32_t expected) {
  if (rgb > 0xFFFFFF) return false;
  auto similar = [](int a, int b) { return std::abs(a - b) < 40; };
  return similar(testing_support::Red(rgb), testing_support::Red(expected)) &&
         similar(testing_support::Green(rgb), testing_support::Green(expected)) &&
         similar(testing_support::Blue(rgb), testing_support::Blue(expected));
}

bool LiveRoad::WaitForColour(HWND window, uint32_t expected, int milliseconds) {
  return WaitUntil([&] { return LooksLike(MiddleColour(window), expected); }, std::chrono::milliseconds(milliseconds));
}

int LiveRoad::ModuleThreads() {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  constexpr int kThreadStartAddress = 9;
  auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  HMODULE module = GetModuleHandleA("B_QivSDK.dll");
  MODULEINFO info{};
  if (!query || !module || !GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info)) return -1;
  const auto begin = reinterpret_cast<uintptr_t>(info.lpBaseOfDll);
  const uintptr_t end = begin + info.SizeOfImage;

  int count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    void* start = nullptr;
    if (query(thread, kThreadStartAddress, &start, sizeof start, nullptr) == 0) {
      const auto at = reinterpret_cast<uintptr_t>(start);
      if (at >= begin && at < end) ++count;
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return count;
}
