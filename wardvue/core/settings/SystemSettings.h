#pragma once
// The client's settings record: record "1" of "\Msg_db\device_param.db" in the data folder,
// with the wall's window count in the record "reserve1" beside it. Loaded once at start-up;
// afterwards only the system settings dialog replaces g_settings, as a whole, on the UI thread.
#include <cstdint>

#include "mfc/core/CString.h"
#include "mfc/core/CTime.h"

// CtrlBit flags, one check box each in the settings dialog.
enum : uint8_t {
  CTRL_AUTHORIZATION = 0x01,    // kept and edited only
  CTRL_RECONNECT = 0x02,        // reconnect after a connection is lost
  CTRL_HIDE_STATUS_BAR = 0x04,  // kept and edited only
  CTRL_CONFIRM_EXIT = 0x08,     // ask before shutting down
  CTRL_STRETCH_VIDEO = 0x10,    // stretch video in every window
  CTRL_LOOP_RECORD = 0x20,      // delete the oldest recordings when the disk runs short
  CTRL_START_ALL = 0x40,        // start all devices when the program starts
};

// The reconnect interval the settings dialog stores whenever reconnecting is on (its own edit
// is not read); with reconnecting off it stores the default, 2.
constexpr uint16_t kReconnectSecondsWhenOn = 17;

struct SystemSettings {
  enum : int { kTextSize = 256 };  // 255 characters and the terminating zero

  uint16_t LockTime = 30;       // minutes; the automatic lock uses the INI's LockTime instead
  uint16_t ReconnTime = 2;      // seconds between reconnect attempts
  uint16_t ReconnTimes = 5;     // reconnect attempts, 0 = no limit
  uint16_t FlipTime = 10;       // seconds
  uint8_t CtrlBit = CTRL_RECONNECT | CTRL_CONFIRM_EXIT;
  uint16_t sch_alaSndLen = 20;  // seconds the siren sounds
  uint16_t sch_alaCFreq = 1;    // snapshots per alarm
  uint16_t sch_recTimeLen = 10; // seconds of alarm recording
  int32_t groupSpanTime = 0;    // minutes per device group while groups cycle
  char wav_file[kTextSize] = {};   // siren sound file
  char file_path[kTextSize] = {};  // storage folder: root of "Record\" and "Snap\"
  CString dataFolder;           // the program folder without its trailing backslash
  CTime loginTime;              // set again at each successful login
  CTime startTime;              // shown in the status bar
};

extern SystemSettings g_settings;
// The data folder: the record files lie under "\Msg_db\" below it.
extern CString& g_baseFolder;
// Seconds an alarm holds: the largest of siren length, snapshots per alarm and record length.
extern int g_alarmHoldTime;
// The record "reserve1": its low 8 bits are the wall's window count, the rest kept as read.
extern uint32_t g_reserve1;
// Windows on the wall: 4, 6, 9, 16, 36 or 64.
extern int g_paneCount;

// "<data folder>\Msg_db\device_param.db".
CString DeviceParamPath();

// Fills g_settings from record "1" with its defaults and clamps, g_reserve1 and g_paneCount
// from "reserve1", and g_alarmHoldTime. FALSE when record "1" is missing or empty (the caller
// ends the start-up). CPublicSet's record-file locks must exist.
bool LoadSystemSettings();

// The clamps the client applies at load, in the record's order, then the hold time.
void ClampSystemSettings(SystemSettings& settings);
int AlarmHoldTimeOf(const SystemSettings& settings);
// The wall's window count for a stored count: 4, 6, 9, 16, 36 or 64; current for 0 or above 64.
int PaneCountFor(int stored, int current);
