#pragma once
// The client's own window messages between its views, panes, dialogs and worker threads.
// Worker threads post to the view and never send (a sent message from a worker waits on the
// window's thread, which may itself be waiting for that worker). Pointers travel as WPARAM/LPARAM (never int), so they survive a
// 64-bit build; a receiver ignores a null window pointer where one may come.
#include <windows.h>

enum : UINT {
  UM_PANEL_ACTIVATED = 0x401,      // 0, 0: the docked panel was toggled; the PTZ pane becomes active
  UM_STOP_PANE_VIDEO = 0x40B,      // 0, CVideoPane*: device list pane stops that window's video
  UM_MODIFY_PANE_DEVICE = 0x40C,   // 0, CVideoPane*: device list pane edits the window's device
  UM_DELETE_PANE_DEVICE = 0x40D,   // 0, CVideoPane*: device list pane deletes the window's device
  UM_PANE_STOPPED = 0x40F,         // 0, CVideoPane*: a window stopped playing
  UM_AUTO_LOCK = 0x412,            // 0, 0: the lock time is up; the frame locks the station
  UM_START_CRUISE = 0x414,         // 0, 0: sent to the PTZ pane at start-up; nothing handles it
  UM_STOP_CRUISE = 0x415,          // 0, 0: the PTZ pane ends its preset cruise and waits for it
  UM_START_ALL_DEVICES = 0x416,    // 0, 0: the device list pane starts every device
  UM_DEVICE_VIDEO_ENDED = 0x41E,   // reason (0 lost, 19/22 failed, 32 fault), CVideoPane*
  UM_PANE_CONNECTION = 0x41F,      // 0 lost, 1 disconnected, 18 reconnecting, 19 failed, 22 rejected; CVideoPane* or null
  UM_VIDEO_STATE = 0x420,          // 2 running, 32 fault, 0 from a start thread; CVideoPane* or null
  UM_MOTION_AREAS = 0x421,         // byte length of the motion-area data, CVideoPane*
  UM_ALARM = 0x422,                // low word the period's flags, high word 1 motion / 2 input; CVideoPane*
  UM_DEVICE_ALARM = 0x423,         // 1 with siren / 0 without, CVideoPane*: the row blinks
  UM_START_PANE_VIDEO = 0x424,     // CVideoPane*, _stDEVINFO*: StartVideo on the UI thread; returns its result
  UM_SELECT_PANE = 0x433,          // window index, CVideoPane*: the PTZ pane's current window
  UM_ALARM_RECORD_DONE = 0x434,    // 1, CVideoPane*: clears the channel's latched alarm
  UM_SCHEDULE_RECORD = 0x435,      // seconds left in the slot, CVideoPane*
  UM_STOP_RECORD = 0x436,          // 0, CVideoPane*
  UM_TOGGLE_RECORD = 0x439,        // 1 start / 0 stop, CVideoPane*
  UM_BUTTON_UP = 0x43D,            // 0, (control id << 16) | 1: a drawn button was released
  UM_BUTTON_DOWN = 0x43E,          // 0, (control id << 16) | 2: a drawn button was pressed
  UM_TRAY_NOTIFY = 0x465,          // the notification-area icon's mouse messages
};

// A pointer carried in a message parameter, and back.
template <typename T>
inline LPARAM PointerParam(T* pointer) {
  return reinterpret_cast<LPARAM>(pointer);
}
template <typename T>
inline T* ParamPointer(LPARAM param) {
  return reinterpret_cast<T*>(param);
}
