// One start of the real QivPlayer.exe from a program folder of its own: the frame appears with
// its title, the close button ends the program with exit code 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "PictureColours.h"
#include "PlayerFixture.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace {

using namespace qiv_test;
using namespace testing_support;

struct Search {
  DWORD process;
  HWND found;
};

// The process's visible top-level window titled "QivPlayer".
HWND FindPlayerFrame(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->process && IsWindowVisible(window) && GetText(window) == "QivPlayer") {
          s->found = window;
        }
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDescendant(HWND parent, int id) {
  Search search{static_cast<DWORD>(id), nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (GetDlgCtrlID(window) == static_cast<int>(s->process) && lstrcmpiW(name, L"Button") == 0) {
          s->found = window;
        }
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The visible top-level windows of programs other than the player and this test that lie over
// the frame's rectangle, by position only. A copy of another program's window is read from the
// screen, so a parallel test's window shown over the frame hides its pixels; Wine keeps no
// stacking order across programs that could say which is on top.
std::set<HWND> OtherProgramsWindowsOver(HWND frame, DWORD player) {
  struct Look {
    RECT frame;
    DWORD player;
    std::set<HWND> found;
  } look{{}, player, {}};
  if (!GetWindowRect(frame, &look.frame)) return {};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* l = reinterpret_cast<Look*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        RECT area{};
        RECT both{};
        if (owner != l->player && owner != GetCurrentProcessId() && IsWindowVisible(window) &&
            GetWindowRect(window, &area) && IntersectRect(&both, &area, &l->frame)) {
          l->found.insert(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&look));
  return look.found;
}

TEST(QivPlayerExe, StartsShowsItsTitleAndClosesWithItsButton) {
  TempDir program;
  TempDir current;
  for (const char* name : {"QivPlayer.exe", "WvMfc.dll", "VXSDK.dll", "QivPlayer_cn.ini",
                           "QivPlayer_en.ini"}) {
    const std::string from = BuildFolder() + name;
    if (GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    ASSERT_TRUE(CopyFileA(from.c_str(), program.File(name).c_str(), FALSE)) << name;
  }
  // The program's VXSDK calls, as the library's journal seam appends them.
  const std::string journal = current.File("vxsdk-journal.txt");
  SetEnvironmentVariableA("WARDVUE_SEAM_VXSDK_JOURNAL", journal.c_str());
  std::string command = "\"" + program.File("QivPlayer.exe") + "\" D:\\Record";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  const BOOL created = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                     nullptr, current.Path().c_str(), &startup, &started);
  SetEnvironmentVariableA("WARDVUE_SEAM_VXSDK_JOURNAL", nullptr);
  ASSERT_TRUE(created);
  HWND frame = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (frame = FindPlayerFrame(started.dwProcessId)); },
                      60000));
  if (frame) {
    // The title row: the title's colour right of the logo, read while no window shown after
    // the frame (a parallel test's, on top of it) lies over it; those come and go.
    const std::set<HWND> under = OtherProgramsWindowsOver(frame, started.dwProcessId);
    bool covered = false;
    EXPECT_TRUE(WaitFor([&] {
      covered = false;
      for (HWND window : OtherProgramsWindowsOver(frame, started.dwProcessId)) {
        covered = covered || under.count(window) == 0;
      }
      if (covered) return false;
      const Capture shot = CaptureWindow(frame);
      for (int y = 0; y < 22 && y < shot.height; ++y) {
        for (int x = 43; x < 200 && x < shot.width; ++x) {
          if (shot.At(x, y) == kTitleText) return true;
        }
      }
      return false;
    }, 60000)) << (covered ? "another program's window lay over the frame" : "title not drawn");
    HWND close = FindDescendant(frame, 1015);
    ASSERT_NE(close, nullptr);
    PostMessageW(close, BM_CLICK, 0, 0);
  }
  EXPECT_EQ(WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  EXPECT_EQ(code, 0u);
  if (code == STILL_ACTIVE) TerminateProcess(started.hProcess, 1);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);

  std::ostringstream calls;
  calls << std::ifstream(journal, std::ios::binary).rdbuf();
  const size_t init = calls.str().find("VX_SDK_Init()=0");
  EXPECT_NE(init, std::string::npos) << calls.str();
  EXPECT_NE(calls.str().find("VX_SDK_Cleanup()=0", init), std::string::npos) << calls.str();
}

}  // namespace
