#pragma once
// The video view with its wall and windows in a plain test frame, with recording stand-ins for
// the device list and PTZ panes, a data folder of its own, the built-in texts and message boxes
// logged instead of shown. The device API loads the module that the folder's "Yardmap.ini"
// names for the letters given.
#include <windows.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "RecordFolder.h"
#include "ScriptedModule.h"
#include "app/ClientMessages.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/PaneLinks.h"
#include "support/WindowDriver.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"

namespace wall_test {

struct PaneMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A window that notes every message of the client's range it receives.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  HWND Handle() const { return window_; }
  std::vector<PaneMessage> Messages();
  bool Received(UINT message, WPARAM wParam);
  void Clear();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  std::mutex lock_;
  std::vector<PaneMessage> messages_;
};

class TestDeviceList : public IDeviceListPaneLink {
 public:
  _stDEVINFO* Add(const char* alias, char letter, const char* address = "127.0.0.1", int port = 80);
  MessageRecorder& Recorder() { return recorder_; }

  HWND GetPaneWindow() const override { return recorder_.Handle(); }
  void StartAllDevices(const char*) override {}
  void StopAll(BOOL) override {}
  void StopAllDevices() override {}
  _stDEVINFO* FindDevice(const char* alias) override;
  _stDEVINFO* FindDeviceByPane(CVideoPane* pane) override;
  BOOL CopyDeviceByPane(CVideoPane* pane, _stDEVINFO* copy) override;
  BOOL CopyDeviceByAlias(const char* alias, _stDEVINFO* copy) override;
  void SetLoginHandleByPane(CVideoPane* pane, std::uint32_t handle) override;
  BOOL ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window) override;
  int SelectDevice(const char*) override { return 0; }
  BOOL IsDraggingDevice() const override { return dragging_.empty() ? FALSE : TRUE; }
  CString GetDraggedAlias() const override { return dragging_.c_str(); }
  void ClearDragMark() override { dragging_.clear(); }
  BOOL IsPresetSet(CVideoPane* pane, int preset) override;
  void SetPresetFlag(CVideoPane* pane, int preset, int set) override;

  std::string dragging_;

 private:
  mutable MessageRecorder recorder_;
  std::mutex lock_;
  std::deque<_stDEVINFO> devices_;  // stable addresses
};

class TestPtzPane : public IPtzPaneLink {
 public:
  HWND GetPaneWindow() const override { return recorder_.Handle(); }
  void SetCurrentPane(CVideoPane* pane) override { current = pane; }
  void SetPresetNumber(int preset) override { calls.push_back("preset " + std::to_string(preset)); }
  void MoveLeft() override { calls.push_back("left"); }
  void MoveUp() override { calls.push_back("up"); }
  void MoveRight() override { calls.push_back("right"); }
  void MoveDown() override { calls.push_back("down"); }
  void StopMove() override { calls.push_back("stop"); }
  MessageRecorder& Recorder() { return recorder_; }

  CVideoPane* current = nullptr;
  std::vector<std::string> calls;

 private:
  mutable MessageRecorder recorder_;
};

class WallHost {
 public:
  // letters: the series the module serves; module: the module's file in the test's folder.
  WallHost(const char* letters, const char* module, int paneCount = 4, int width = 800, int height = 600);
  ~WallHost();
  WallHost(const WallHost&) = delete;
  WallHost& operator=(const WallHost&) = delete;

  bool Ready() const { return view_ != nullptr; }
  CWardappView& View() { return *view_; }
  CVideoWall& Wall() { return view_->Wall(); }
  HWND ViewWindow() const { return view_ ? view_->GetSafeHwnd() : nullptr; }
  TestDeviceList& Devices() { return devices_; }
  TestPtzPane& Ptz() { return ptz_; }
  // The scripted module's controls (loaded when the host serves it).
  ScriptedModuleControl& Module() { return module_; }
  const std::string& Folder() const { return records_.Folder(); }
  std::string Boxes() const;
  // Starts the device in a free window (on this thread) and waits until its video runs.
  CVideoPane* StartDevice(_stDEVINFO* device, short* result = nullptr);
  // Pumps this thread's messages until the condition holds (bounded).
  static bool WaitFor(const std::function<bool()>& condition, DWORD ms = testing_support::kWindowWaitMs) {
    return testing_support::WaitFor(condition, ms);
  }
  void Destroy();

 private:
  RecordFolder records_;
  std::string boxLog_;
  char oldDirectory_[MAX_PATH] = {};
  TestDeviceList devices_;
  TestPtzPane ptz_;
  ScriptedModuleControl module_ = {};
  bool scripted_ = false;
  HWND frame_ = nullptr;
  CWardappView* view_ = nullptr;
};

// The program folder of the test (with its trailing backslash).
std::string TestFolder();
std::string ReadText(const std::string& path);
// The scripted module's log of the calls it served (beside the test program), and its removal.
std::string ModuleLog();
void ClearModuleLog();
// The middle of a window's video area, in the view's coordinates.
POINT Centre(CVideoPane* pane);

}  // namespace wall_test
