#pragma once
// What the device list needs of the video wall, the video windows and the view. The wall's
// owner registers its implementation when the view is made (tests register a test wall); until
// then the list starts and stops nothing. StartVideo, StopVideo and the window queries may be
// called from any thread; everything else on the UI thread.
#include <windows.h>

class CVideoPane;
struct _stDEVINFO;

class IDeviceWall {
 public:
  static constexpr int kWindowCount = 64;

  // A free window, or (prompt set and no batch start running) the selected one after the
  // operator agreed to replace its video; null when none.
  virtual CVideoPane* AcquirePane(BOOL prompt) = 0;
  virtual CVideoPane* GetPane(int index) = 0;
  virtual int PanesPerPage() = 0;
  virtual void DeselectAll() = 0;
  virtual void SelectPane(CVideoPane* window) = 0;
  // Moves the wall to a page (0 .. ceil(64 / windows per page) - 1, checked by the list).
  virtual void ShowPage(int page) = 0;

  // The window's login and live start; above 0 when it started.
  virtual int StartVideo(CVideoPane* window, _stDEVINFO* device) = 0;
  virtual void StopVideo(CVideoPane* window) = 0;
  virtual BOOL IsPlaying(CVideoPane* window) = 0;
  virtual void ClearPlaying(CVideoPane* window) = 0;
  virtual int GetState(CVideoPane* window) = 0;
  virtual int GetChannel(CVideoPane* window) = 0;
  virtual void SetAlarming(CVideoPane* window, int alarming) = 0;
  virtual void SetCaption(CVideoPane* window, const char* text) = 0;
  virtual void SetAccountText(CVideoPane* window, const char* text) = 0;

  // The view's schedule and manual recording marks of a channel go off; the view repaints.
  virtual void ClearRecordMarks(int channel) = 0;
  virtual void RepaintView() = 0;
  // The settings' stretch switch applies to every window (after the settings were saved).
  virtual void ApplyStretchSetting() = 0;
  // A device dragged from the list is no longer being dropped.
  virtual void EndDrag() = 0;

 protected:
  ~IDeviceWall() = default;
};

void SetDeviceWall(IDeviceWall* wall);
IDeviceWall* DeviceWall();

// The catalogue's dialogs that the list opens (each modal, the list as owner). The catalogue
// registers its factory; tests register recorders. Without one nothing opens.
class IDeviceDialogs {
 public:
  enum EditMode { kAdd = 1, kModify = 2 };
  enum EditPage { kBasicPage = 0, kAlarmPage = 1, kRecordPage = 2 };
  virtual void DeviceEdit(HWND owner, int mode, const char* alias, int page) = 0;
  virtual void ChangeAlias(HWND owner, const char* alias) = 0;
  virtual void DeviceTable(HWND owner) = 0;
  virtual void DeviceGroups(HWND owner) = 0;
  virtual void AlarmLog(HWND owner, const char* alias) = 0;
  // IDOK when the settings were saved.
  virtual INT_PTR SystemSettings(HWND owner) = 0;
  // The schedule manager for record (kind 4) or alarm (kind 5) schedules; nothing until the
  // catalogue offers it.
  virtual void ScheduleManager(HWND /*owner*/, int /*kind*/) {}

 protected:
  ~IDeviceDialogs() = default;
};

void SetDeviceDialogs(IDeviceDialogs* dialogs);
IDeviceDialogs* DeviceDialogs();
