#pragma once
// What the frame, the views and the start-up need of the two panes of the control view. The
// device list pane (CDeviceListPane) and the PTZ pane (CPtzPane) implement these interfaces and
// register themselves when the control view creates them; tests register recording panes
// instead. Every member is called on the UI thread, except the device lookups, which the pane
// serves to any thread (the video windows take their own lock around them).
#include <windows.h>

#include <cstdint>

#include "mfc/core/CString.h"

class CVideoPane;
struct _stDEVINFO;

class IDeviceListPaneLink {
 public:
  // The pane's window: UM_START_ALL_DEVICES, UM_STOP_PANE_VIDEO, UM_PANE_STOPPED,
  // UM_DEVICE_VIDEO_ENDED, UM_VIDEO_STATE, UM_DEVICE_ALARM and UM_START_PANE_VIDEO go there.
  virtual HWND GetPaneWindow() const = 0;

  // Starts every device (group empty) or the devices of a group.
  virtual void StartAllDevices(const char* group) = 0;
  // Stops all video, asking the operator first when ask is set.
  virtual void StopAll(BOOL ask) = 0;
  // Stops every device without asking: the frame's close path.
  virtual void StopAllDevices() = 0;

  // The device of that name, or the device the window shows; null when there is none.
  virtual _stDEVINFO* FindDevice(const char* alias) = 0;
  virtual _stDEVINFO* FindDeviceByPane(CVideoPane* pane) = 0;
  // A copy of the device the window shows, taken under the records' lock, so another thread
  // that deletes or changes the record meanwhile is never read half-way; its schedules pointer
  // is left out (it belongs to the record). False when the window shows no device.
  virtual BOOL CopyDeviceByPane(CVideoPane* pane, _stDEVINFO* copy) = 0;
  // The same copy of the device of that name (the preset cruise looks its devices up by name).
  virtual BOOL CopyDeviceByAlias(const char* alias, _stDEVINFO* copy) = 0;
  // Stores the login handle of the device the window shows, under the same lock.
  virtual void SetLoginHandleByPane(CVideoPane* pane, std::uint32_t handle) = 0;
  // Binds the device of that name to window, under the same lock, when it is bound to expected
  // now (null: to no window); false, changing nothing, otherwise or when there is no such device.
  virtual BOOL ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window) = 0;
  // Selects the row of the device (the view selected its window); 0 when no row matches.
  virtual int SelectDevice(const char* alias) = 0;

  // A device dragged from the list towards the wall: whether one is, its name, and the end of
  // the drag (the list's drag mark is cleared).
  virtual BOOL IsDraggingDevice() const = 0;
  virtual CString GetDraggedAlias() const = 0;
  virtual void ClearDragMark() = 0;

  // PTZ presets 0..7 of the device a window shows, kept in the device's record.
  virtual BOOL IsPresetSet(CVideoPane* pane, int preset) = 0;
  virtual void SetPresetFlag(CVideoPane* pane, int preset, int set) = 0;

 protected:
  ~IDeviceListPaneLink() = default;
};

class IPtzPaneLink {
 public:
  // The pane's window: UM_START_CRUISE, UM_STOP_CRUISE, UM_PANEL_ACTIVATED, UM_SELECT_PANE,
  // UM_BUTTON_DOWN and the commands 206 (home), 209 (stop), 230 (set preset), 232 (call
  // preset) and 1071 (auto scan) as WM_COMMAND go there.
  virtual HWND GetPaneWindow() const = 0;

  // The window whose camera the pane drives from now on.
  virtual void SetCurrentPane(CVideoPane* pane) = 0;
  // The preset that the next set or call command acts on (0..7).
  virtual void SetPresetNumber(int preset) = 0;
  virtual void MoveLeft() = 0;
  virtual void MoveUp() = 0;
  virtual void MoveRight() = 0;
  virtual void MoveDown() = 0;
  virtual void StopMove() = 0;

 protected:
  ~IPtzPaneLink() = default;
};

// The registered panes (null until a pane registers). A pane unregisters with null before it
// is destroyed.
void SetDeviceListPaneLink(IDeviceListPaneLink* pane);
void SetPtzPaneLink(IPtzPaneLink* pane);
IDeviceListPaneLink* DeviceListPaneLink();
IPtzPaneLink* PtzPaneLink();

// Sends a message to a registered pane's window; 0 when the pane or its window is missing.
LRESULT SendToDeviceListPane(UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendToPtzPane(UINT message, WPARAM wParam, LPARAM lParam);

// 1 while the PTZ pane is the active panel: the frame sets it as its docked panel shows or
// hides, the PTZ and device list panes set and clear it, the video view reads it.
extern int g_ptzPanelActive;
