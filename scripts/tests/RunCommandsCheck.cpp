// What a user sees of each program scripts/run starts, checked from another process the way the
// user would look at it, and the user's way out: the main client's moving picture from the demo
// camera, the record player playing the demo recording, the NVR client finding the playback
// server, logging in and listing its records. Each test ends by closing the program's window
// and waits for the program to end. run_commands_test.sh starts scripts/run, then one test:
//   run_commands_check --gtest_filter=RunCommand.<Test>
// RUN_CHECK_RECORD_FOLDER names the demo record folder (Windows path) for the NVR client's list.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/WideText.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

// The programs are started before this check runs; a busy machine still takes a while to show
// and fill their windows.
constexpr DWORD kShowMs = 180000;
// The demo camera's and the demo recording's background.
constexpr uint32_t kDemoBlue = 0x204060;

struct Search {
  std::string title;           // the beginning of a top-level window's title
  int id;                      // a descendant's control id
  const wchar_t* className;    // null: any class
  HWND found;
};

bool OfClass(HWND window, const wchar_t* className) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return !className || lstrcmpiW(name, className) == 0;
}

// A visible top-level window of any process whose title begins with this text (and of the class,
// when one is given).
HWND TopWindow(const std::string& title, const wchar_t* className = nullptr) {
  Search search{title, 0, className, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        if (IsWindowVisible(window) && GetText(window).rfind(s->title, 0) == 0 && OfClass(window, s->className))
          s->found = window;
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForTopWindow(const std::string& title, const wchar_t* className = nullptr) {
  HWND window = nullptr;
  WaitFor([&] { return (window = TopWindow(title, className)) != nullptr; }, kShowMs);
  return window;
}

// A window below parent with this control id and class.
HWND Descendant(HWND parent, int id, const wchar_t* className) {
  Search search{"", id, className, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        if (GetDlgCtrlID(window) == s->id && OfClass(window, s->className)) s->found = window;
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

RECT ScreenRect(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  return area;
}

// The rectangles (screen coordinates) of other programs' visible top-level windows, not the
// shown one's nor this check's: a copy from the screen holds their pixels where they lie. Wine's
// tray and other tests' windows come and go on the shared display.
std::vector<RECT> OtherProgramsWindows(DWORD shownProcess) {
  struct Look {
    DWORD shown;
    std::vector<RECT> found;
  } look{shownProcess, {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* l = reinterpret_cast<Look*>(parameter);
        const DWORD owner = ProcessOf(window);
        RECT rect{};
        if (owner != l->shown && owner != GetCurrentProcessId() && IsWindowVisible(window) &&
            GetWindowRect(window, &rect))
          l->found.push_back(rect);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&look));
  return look.found;
}

// What two copies of an area, a moment apart, show where no other program's window lay over it
// during either copy: how much of it is the demo blue in both, and how much changed.
struct Seen {
  size_t open = 0;  // pixels under no other window
  size_t blue = 0;
  size_t changed = 0;
};

Seen Compare(const RECT& area, const Capture& first, const Capture& second, const std::vector<RECT>& others) {
  Seen seen;
  if (first.pixels.empty() || first.pixels.size() != second.pixels.size()) return seen;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      const POINT at{area.left + x, area.top + y};
      if (std::any_of(others.begin(), others.end(), [&](const RECT& other) { return PtInRect(&other, at); })) continue;
      ++seen.open;
      const uint32_t before = first.At(x, y), after = second.At(x, y);
      seen.blue += LooksLike(before, kDemoBlue) && LooksLike(after, kDemoBlue);
      seen.changed += before != after;
    }
  }
  return seen;
}

// Waits until the window's area shows the demo pictures moving: in two copies from the screen,
// a moment apart, a good part of what no other window covers is the demo blue, and some of it
// changed (the bar moved).
bool ShowsMovingDemoPicture(HWND window, std::string* said) {
  const DWORD process = ProcessOf(window);
  return WaitFor(
      [&] {
        const RECT area = ScreenRect(window);
        std::vector<RECT> others = OtherProgramsWindows(process);
        const Capture first = CaptureScreen(area);
        Sleep(400);
        const Capture second = CaptureScreen(area);
        for (const RECT& later : OtherProgramsWindows(process)) others.push_back(later);
        const Seen seen = Compare(area, first, second, others);
        const size_t all = first.pixels.size();
        *said = std::to_string(seen.open) + " of " + std::to_string(all) + " pixels in view, " +
                std::to_string(seen.blue) + " demo blue, " + std::to_string(seen.changed) + " changed";
        return seen.open * 4 >= all && seen.blue * 20 >= seen.open && seen.changed * 500 >= seen.open;
      },
      kShowMs);
}

// Ends the check by the program's end: true when it ended within the bound.
bool WaitForEnd(DWORD process) {
  const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (!handle) return true;  // already gone
  const bool ended = WaitForSingleObject(handle, kShowMs) == WAIT_OBJECT_0;
  CloseHandle(handle);
  return ended;
}

// A list view's cell text in another process, read through memory lent in that process.
std::string RemoteListText(HWND list, int row, int column) {
  constexpr size_t kChars = 512;
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(list));
  if (!process) return "";
  char* lent = static_cast<char*>(
      VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  std::wstring text(kChars, L'\0');
  if (lent) {
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = static_cast<int>(kChars);
    item.pszText = reinterpret_cast<wchar_t*>(lent + sizeof(LVITEMW));
    DWORD_PTR length = 0;
    if (WriteProcessMemory(process, lent, &item, sizeof item, nullptr) &&
        SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(lent),
                            SMTO_NORMAL, kShowMs, &length)) {
      ReadProcessMemory(process, item.pszText, &text[0], (kChars - 1) * sizeof(wchar_t), nullptr);
    }
    VirtualFreeEx(process, lent, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return wvtext::Utf8FromWide(text.c_str());
}

int Count(HWND control, UINT message) {
  DWORD_PTR count = 0;
  SendMessageTimeoutW(control, message, 0, 0, SMTO_NORMAL, kShowMs, &count);
  return static_cast<int>(count);
}

// The recordings of a record folder ("<folder>\<device>\<file>"), as full paths.
std::vector<std::string> Recordings(const std::string& folder) {
  std::vector<std::string> paths;
  WIN32_FIND_DATAW device;
  const HANDLE devices = FindFirstFileW(wvtext::WideFromUtf8(folder + "\\*").c_str(), &device);
  if (devices == INVALID_HANDLE_VALUE) return paths;
  do {
    const std::string name = wvtext::Utf8FromWide(device.cFileName);
    if (!(device.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == "." || name == "..") continue;
    WIN32_FIND_DATAW file;
    const HANDLE files = FindFirstFileW(wvtext::WideFromUtf8(folder + "\\" + name + "\\*").c_str(), &file);
    if (files == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        paths.push_back(folder + "\\" + name + "\\" + wvtext::Utf8FromWide(file.cFileName));
    } while (FindNextFileW(files, &file));
    FindClose(files);
  } while (FindNextFileW(devices, &device));
  FindClose(devices);
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

TEST(RunCommand, TheClientShowsTheDemoCamerasMovingPicture) {
  const HWND frame = WaitForTopWindow("Wardvue Station(V1.0.1.10)");
  ASSERT_NE(frame, nullptr) << "the client's window did not show";
  const DWORD client = ProcessOf(frame);
  // The wall: the first pane of the inner splitter, the outer splitter's middle row.
  constexpr int kFirstPane = 0xE900;
  const HWND wall = GetDlgItem(GetDlgItem(GetDlgItem(frame, kFirstPane), kFirstPane + 16), kFirstPane);
  ASSERT_NE(wall, nullptr);
  std::string seen;
  EXPECT_TRUE(ShowsMovingDemoPicture(wall, &seen)) << seen;

  // Closing asks first (the default settings say so); the answer is yes.
  PostMessageW(frame, WM_CLOSE, 0, 0);
  HWND question = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        if (!IsWindow(frame)) return true;
        question = nullptr;
        for (HWND box = FindWindowW(L"#32770", nullptr); box; box = FindWindowExW(nullptr, box, L"#32770", nullptr))
          if (ProcessOf(box) == client && IsWindowVisible(box)) question = box;
        return question != nullptr;
      },
      kShowMs));
  if (question) PostMessageW(question, WM_COMMAND, IDYES, 0);
  EXPECT_TRUE(WaitForEnd(client)) << "the client did not end";
}

TEST(RunCommand, TheRecordPlayerPlaysTheDemoRecords) {
  const HWND frame = WaitForTopWindow("QivPlayer");
  ASSERT_NE(frame, nullptr) << "the player's window did not show";
  const DWORD player = ProcessOf(frame);
  // The record list finds the demo folder's records, and "Play all" plays them on the wall's
  // first pane (its video window carries the pane's number).
  const HWND tree = Descendant(frame, 1005, L"SysTreeView32");
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(WaitFor([&] { return Count(tree, TVM_GETCOUNT) > 0; }, kShowMs)) << "no records listed";
  const HWND playAll = Descendant(frame, 1036, L"Button");
  ASSERT_NE(playAll, nullptr);
  PostMessageW(playAll, BM_CLICK, 0, 0);
  HWND pane = nullptr;
  EnumChildWindows(
      frame,
      [](HWND window, LPARAM parameter) -> BOOL {
        if (GetDlgCtrlID(window) == 0xFFFF && GetText(window) == "1") *reinterpret_cast<HWND*>(parameter) = window;
        return *reinterpret_cast<HWND*>(parameter) == nullptr;
      },
      reinterpret_cast<LPARAM>(&pane));
  ASSERT_NE(pane, nullptr);
  std::string seen;
  EXPECT_TRUE(ShowsMovingDemoPicture(pane, &seen)) << seen;

  const HWND close = Descendant(frame, 1015, L"Button");
  ASSERT_NE(close, nullptr);
  PostMessageW(close, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitForEnd(player)) << "the player did not end";
}

TEST(RunCommand, TheNvrClientFindsTheServerLogsInAndListsTheDemoRecords) {
  const HWND dialog = WaitForTopWindow("NVR Playback", L"#32770");
  ASSERT_NE(dialog, nullptr) << "the NVR client's window did not show";
  const DWORD client = ProcessOf(dialog);
  // Search finds the playback server; the first row is chosen as a user would, and logged in
  // with the login fields as they come.
  PostMessageW(GetDlgItem(dialog, 1009), BM_CLICK, 0, 0);
  const HWND nvrs = GetDlgItem(dialog, 1011);
  ASSERT_TRUE(WaitFor([&] { return Count(nvrs, LVM_GETITEMCOUNT) == 1; }, kShowMs)) << "the search found nothing";
  EXPECT_EQ(RemoteListText(nvrs, 0, 1), "127.0.0.1");
  PostMessageW(nvrs, WM_KEYDOWN, VK_HOME, 0);
  PostMessageW(nvrs, WM_KEYUP, VK_HOME, 0);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(nvrs, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0; },
                      kShowMs));
  PostMessageW(GetDlgItem(dialog, 1023), BM_CLICK, 0, 0);
  // The status line says whom it logged in to, not only whom it is connecting to.
  ASSERT_TRUE(WaitFor([&] { return GetText(GetDlgItem(dialog, 1033)).rfind("Logged in:127.0.0.1", 0) == 0; },
                      kShowMs))
      << "not logged in: '" << GetText(GetDlgItem(dialog, 1033)) << "'";
  // The server's devices, then a query lists the demo folder's records.
  const HWND devices = GetDlgItem(dialog, 5011);
  ASSERT_TRUE(WaitFor([&] { return Count(devices, CB_GETCOUNT) > 0; }, kShowMs)) << "no devices listed";
  char folder[1024] = {};
  GetEnvironmentVariableA("RUN_CHECK_RECORD_FOLDER", folder, sizeof folder);
  const std::vector<std::string> recordings = Recordings(folder);
  ASSERT_FALSE(recordings.empty()) << folder;
  PostMessageW(GetDlgItem(dialog, 5008), BM_CLICK, 0, 0);
  const HWND records = GetDlgItem(dialog, 5016);
  EXPECT_TRUE(WaitFor([&] { return Count(records, LVM_GETITEMCOUNT) == static_cast<int>(recordings.size()); },
                      kShowMs))
      << Count(records, LVM_GETITEMCOUNT) << " rows for " << recordings.size() << " records";
  std::vector<std::string> rows;
  for (int row = 0; row < Count(records, LVM_GETITEMCOUNT); ++row) rows.push_back(RemoteListText(records, row, 1));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, recordings);

  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitForEnd(client)) << "the NVR client did not end";
}
