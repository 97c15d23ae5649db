/*
 * Sets up the wall's view outside its program, with a temporary folder, settings, schedule tables
 * and device list for each test. The host's constructor puts all of these in place before it
 * creates the view, and its destructor takes the view down before it withdraws the links to them.
 * StartDevice then gives a device a free pane and waits for its picture to run. What the wall does
 * is read back through files, the module's log and the message box log, and through a hidden
 * window that records messages.
 */
#include "WallHost.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/AppGlobals.h"
#include "devices/list/ClientFlags.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CPublicSet.h"
#include "res/resource.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"

namespace wall_test {

namespace {

// A static object, so the application exists before main runs and before any test creates a
// window.
class WallTestApp : public CWinApp {
 public:
  WallTestApp() : CWinApp("WardvueWallTest") {}
} g_app;

const char kRecorderClass[] = "WallTestRecorder";
const char kFrameClass[] = "WallTestFrame";

// Every recorder and host calls this. The static's initialiser runs once per process, as
// registering a class name a second time would fail.
void RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSA recorder = {};
    recorder.lpfnWndProc = DefWindowProcA;
    recorder.hInstance = GetModuleHandleA(nullptr);
    recorder.lpszClassName = kRecorderClass;
    RegisterClassA(&recorder);
    WNDCLASSA frame = {};
    frame.lpfnWndProc = DefWindowProcA;
    frame.hInstance = GetModuleHandleA(nullptr);
    frame.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    frame.lpszClassName = kFrameClass;
    RegisterClassA(&frame);
    return true;
  }();
  (void)registered;
}

}  // namespace

// Keeps the closing backslash: C:\t\wall.exe gives C:\t\, so file names can be added directly.
// With no backslash in the path, npos + 1 is 0 and the result is empty.
std::string TestFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of('\\') + 1);
}

// A file that is not there reads as empty text, just like an empty one. Binary mode keeps the \r\n
// that tests look for.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The log lies beside the test program and not in a host's folder, so successive tests share it
// until it is cleared.
std::string ModuleLog() { return ReadText(TestFolder() + "ScriptedModule.log"); }

void ClearModuleLog() { DeleteFileA((TestFolder() + "ScriptedModule.log").c_str()); }

POINT Centre(CVideoPane* pane) {
  RECT video;
  pane->GetRegionBox(1, video);
  return POINT{(video.left + video.right) / 2, (video.top + video.bottom) / 2};
}

// --- Recording panes ------------------------------------------------------------------------

MessageRecorder::MessageRecorder() {
  RegisterClasses();
  window_ = CreateWindowExA(0, kRecorderClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
  // The window keeps this object's address, so a recorder must stay where it was built. The
  // pointer is stored before the procedure that reads it is put in.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
}

MessageRecorder::~MessageRecorder() {
  if (window_) DestroyWindow(window_);
}

// Records WM_COMMAND and messages from WM_USER up to 0x4FF and answers them with 0. Posted
// messages get here only when the window's own thread pumps, so a test that waits without pumping
// sees none.
LRESULT CALLBACK MessageRecorder::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MessageRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && ((message >= WM_USER && message < 0x500) || message == WM_COMMAND)) {
    std::lock_guard<std::mutex> hold(self->lock_);
    self->messages_.push_back(PaneMessage{message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Returns a copy, so callers can go through it without the lock while more messages arrive.
std::vector<PaneMessage> MessageRecorder::Messages() {
  std::lock_guard<std::mutex> hold(lock_);
  return messages_;
}

bool MessageRecorder::Received(UINT message, WPARAM wParam) {
  for (const PaneMessage& m : Messages()) {
    if (m.message == message && m.wParam == wParam) return true;
  }
  return false;
}

void MessageRecorder::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  messages_.clear();
}

// Tests hold on to the returned pointer, so devices_ must be a container that does not move its
// elements as it grows.
_stDEVINFO* TestDeviceList::Add(const char* alias, char letter, const char* address, int port) {
  std::lock_guard<std::mutex> hold(lock_);
  devices_.emplace_back();
  _stDEVINFO& device = devices_.back();
  // The record is cleared as raw bytes, so _stDEVINFO has to stay plain data. It starts with no
  // window and login handle 0.
  std::memset(&device, 0, sizeof device);
  std::snprintf(device.alias, sizeof device.alias, "%s", alias);
  std::snprintf(device.address, sizeof device.address, "%s", address);
  std::snprintf(device.account, sizeof device.account, "%s", "admin");
  std::snprintf(device.password, sizeof device.password, "%s", "secret");
  device.port = static_cast<uint16_t>(port);
  device.seriesLetter = letter;
  return &device;
}

// Returns the list's own entry, not a copy: the lock covers the search and no longer the use of
// the result. A null alias finds nothing.
_stDEVINFO* TestDeviceList::FindDevice(const char* alias) {
  std::lock_guard<std::mutex> hold(lock_);
  for (_stDEVINFO& device : devices_) {
    if (alias && std::strcmp(device.alias, alias) == 0) return &device;
  }
  return nullptr;
}

_stDEVINFO* TestDeviceList::FindDeviceByPane(CVideoPane* pane) {
  std::lock_guard<std::mutex> hold(lock_);
  for (_stDEVINFO& device : devices_) {
    if (pane && device.window == pane) return &device;
  }
  return nullptr;
}

BOOL TestDeviceList::CopyDeviceByPane(CVideoPane* pane, _stDEVINFO* copy) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const _stDEVINFO& device : devices_) {
    if (pane && copy && device.window == pane) {
      *copy = device;
      // The copy must not share the entry's schedules, which stay with the list.
      copy->schedules = nullptr;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL TestDeviceList::CopyDeviceByAlias(const char* alias, _stDEVINFO* copy) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const _stDEVINFO& device : devices_) {
    if (alias && copy && std::strcmp(device.alias, alias) == 0) {
      *copy = device;
      copy->schedules = nullptr;
      return TRUE;
    }
  }
  return FALSE;
}

// Compare and swap under the lock: the window changes only if it is still the expected one. Of two
// callers that both expect null, the first gets the device and the second gets FALSE.
BOOL TestDeviceList::ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window) {
  std::lock_guard<std::mutex> hold(lock_);
  for (_stDEVINFO& device : devices_) {
    if (!alias || std::strcmp(device.alias, alias) != 0) continue;
    if (device.window != expected) return FALSE;
    device.window = window;
    return TRUE;
  }
  return FALSE;
}

void TestDeviceList::SetLoginHandleByPane(CVideoPane* pane, std::uint32_t handle) {
  std::lock_guard<std::mutex> hold(lock_);
  for (_stDEVINFO& device : devices_) {
    if (pane && device.window == pane) device.loginHandle = handle;
  }
}

BOOL TestDeviceList::IsPresetSet(CVideoPane* pane, int preset) {
  _stDEVINFO* device = FindDeviceByPane(pane);
  return device && (device->presetMask & (1u << preset)) ? TRUE : FALSE;
}

// One bit for each preset, 0 to 7: clearing preset 2 ands the mask with 0xFB. From 8 on the cast
// drops the bit and nothing changes.
void TestDeviceList::SetPresetFlag(CVideoPane* pane, int preset, int set) {
  if (_stDEVINFO* device = FindDeviceByPane(pane)) {
    if (set) device->presetMask |= static_cast<uint8_t>(1u << preset);
    else device->presetMask &= static_cast<uint8_t>(~(1u << preset));
  }
}

// --- Host -----------------------------------------------------------------------------------

WallHost::WallHost(const char* letters, const char* module, int paneCount, int width, int height) {
  RegisterClasses();
  boxLog_ = records_.Folder() + "\\boxes.log";
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog_.c_str());
  GetCurrentDirectoryA(MAX_PATH, oldDirectory_);
  // Letters "BHMQ" give Device_Type=BHMQ and then four lines, Device_B to Device_Q, that all name
  // the same module.
  std::string yardmap = std::string("[DeviceType]\r\nDevice_Type=") + letters + "\r\n";
  for (const char* letter = letters; *letter; ++letter) {
    yardmap += std::string("Device_") + *letter + "=" + module + "\r\n";  // from the program folder
  }
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(records_.Folder() + "\\Yardmap.ini", std::ios::binary) << yardmap;
  SetCurrentDirectoryA(records_.Folder().c_str());
  if (std::string(module) == "ScriptedModule.dll") {
    scripted_ = module_.Load((TestFolder() + module).c_str());
    // Results and states that an earlier test set in the module would otherwise still apply.
    if (scripted_) module_.Reset();
  }

  g_language.SetPrefix('#');
  g_language.Load(records_.Folder().c_str(), "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2);
  // Must come before the hold time is worked out below, or that would follow an earlier test's
  // settings.
  g_settings = SystemSettings();
  g_appDir = (records_.Folder() + "\\").c_str();
  // The record supervisor's disk check would otherwise measure this machine's real disk: with
  // little room left it sets the no-disk-space flag, and alarms then neither record nor snap.
  SetEnvironmentVariableA("WARDVUE_SEAM_FREE_SPACE_MIB", (records_.Folder() + "=100000").c_str());
  SetNoDiskSpace(false);
  g_paneCount = paneCount;
  g_alarmHoldTime = AlarmHoldTimeOf(g_settings);
  CPublicSet::g_pSchSet = g_scheduleTables;
  CPublicSet::SchReset(1, "");
  CPublicSet::SchReset(0, "");
  SetDeviceListPaneLink(&devices_);
  SetPtzPaneLink(&ptz_);

  frame_ = CreateWindowExA(0, kFrameClass, "Wall test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  view_ = new CWardappView;
  const RECT rect{0, 0, width, height};
  if (!view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(frame_), 0xE900, nullptr)) {
    // With no window made, there is no window destruction on which the view would delete itself.
    delete view_;
    view_ = nullptr;
    return;
  }
  // The parent is a plain window and not an MFC frame, which would have made this call itself.
  view_->OnInitialUpdate();
  testing_support::PumpPending();
}

WallHost::~WallHost() {
  // First of all, while the device list and the pane links are still there for the view's own
  // shutdown.
  Destroy();
  SetDeviceListPaneLink(nullptr);
  SetPtzPaneLink(nullptr);
  SetCurrentDirectoryA(oldDirectory_);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  SetEnvironmentVariableA("WARDVUE_SEAM_FREE_SPACE_MIB", nullptr);
  testing_support::DropQuitMessage();
}

// May run twice, as tests call it before the destructor does. The view goes first: destroying the
// frame would take the child window along and leave view_ pointing at a deleted object.
void WallHost::Destroy() {
  if (view_) {
    view_->DestroyWindow();  // the view deletes itself, and the wall with it
    view_ = nullptr;
  }
  if (frame_) DestroyWindow(frame_);
  frame_ = nullptr;
}

std::string WallHost::Boxes() const { return ReadText(boxLog_); }

// Returns null only when no pane is free. After a failed start or a wait that ran out the pane
// still comes back, so callers must check m_playing or the result.
CVideoPane* WallHost::StartDevice(_stDEVINFO* device, short* result) {
  int index = -1;
  CVideoPane* pane = Wall().FindFreePane(index);
  if (!pane) return nullptr;
  device->window = pane;
  const short started = pane->StartVideo(device);
  if (result) *result = started;
  if (started <= 0) return pane;
  // The scripted module is told to report running video here, after StartVideo, because the event
  // needs the login handle from the start.
  if (scripted_) module_.RaiseEvent(device->loginHandle, DEV_EVENT_VIDEO_RUNNING, 4);
  WaitFor([pane] { return pane->m_playing && pane->GetState() == CVideoPane::kPlaying; });
  return pane;
}

}  // namespace wall_test
