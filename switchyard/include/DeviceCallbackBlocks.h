#pragma once
// Blocks that device modules hand to the client's callbacks, and the codes inside them.
// A block lives only for the duration of the call: a receiver copies what it keeps.
#include <cstddef>
#include <cstdint>

// Series letter, pointer to a block, and the user value registered with the callback.
typedef void(__stdcall* DeviceCallBack)(char seriesLetter, void* block, void* user);

// Event codes (DeviceEventBlock::eventCode).
enum DeviceEventCode : int {
  DEV_EVENT_VIDEO_STOPPED = 0,
  DEV_EVENT_VIDEO_RUNNING = 2,
  DEV_EVENT_RECORD_DONE = 6,
  DEV_EVENT_RECORD_FAILED = 9,
  DEV_EVENT_OTHER_RECONNECTING = 14,  // other device layers' number; clients read it as 18
  DEV_EVENT_OTHER_VIDEO_RUNNING = 15,  // other device layers' number; clients read it as 2
  DEV_EVENT_RECONNECTING = 18,
  DEV_EVENT_CONNECT_FAILED = 19,
  DEV_EVENT_AUTH_FAILED = 22,
  DEV_EVENT_PANE_STATE = 23,
  DEV_EVENT_DISCONNECTED = 25,
  DEV_EVENT_PANE_STATE_ALT = 27,
  DEV_EVENT_RIGHTS_ON = 28,
  DEV_EVENT_RIGHTS_OFF = 29,
  DEV_EVENT_FRAME_TICK = 32,
};

// Alarm types (DeviceAlarmBlock::alarmType).
enum DeviceAlarmType : int {
  DEV_ALARM_MOTION = 0,
  DEV_ALARM_INPUT = 1,
  DEV_ALARM_OTHER = 2,
};

// What an event block's detail points to in the B-, L- and C-series modules.
struct DeviceEventRecord {
  char tag[4];          // "EVTH"
  int32_t eventCode;    // the same as in the block
  int32_t reserved;     // 0
  char deviceName[36];  // NUL-terminated
};
static_assert(sizeof(DeviceEventRecord) == 48, "event record layout");

// The event callback's block.
struct DeviceEventBlock {
  int channel;  // the value given to SetEventCallBack
  int eventCode;
  DeviceEventRecord* detail;
  int value;  // 4 in the B-, L- and C-series modules
};

// One motion area of a motion alarm's data.
struct DeviceMotionArea {
  int32_t area;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
static_assert(sizeof(DeviceMotionArea) == 20, "motion area layout");

// The message (alarm) callback's block.
struct DeviceAlarmBlock {
  int channel;  // the value given to SetMessageCallBack
  int alarmType;
  void* data;  // DeviceMotionArea entries, or null
  int length;  // bytes of data, 0 without data
  void* user;  // the user value registered with the callback
};

// The search callback's block: twelve pointers into the module's receive buffer or locals,
// valid only during the call. Most point to NUL-terminated texts; which ones do not is the
// module's business (raw bytes, a flag byte).
struct DeviceSearchBlock {
  enum Index {
    kName = 0,
    kDeviceId = 1,
    kAddress = 2,
    kPort = 3,
    kReserved4 = 4,
    kReserved5 = 5,
    kRaw6 = 6,
    kRaw7 = 7,
    kMask = 8,
    kGateway = 9,
    kDns = 10,
    kFlag = 11,
    kCount = 12
  };
  char* items[kCount];
};

// In-memory blocks keep their field order with natural alignment, so their sizes follow the
// pointer width of the target.
#if defined(_WIN64)
static_assert(sizeof(DeviceEventBlock) == 24, "event block layout");
static_assert(sizeof(DeviceAlarmBlock) == 32, "alarm block layout");
static_assert(sizeof(DeviceSearchBlock) == 96, "search block layout");
#else
static_assert(sizeof(DeviceEventBlock) == 16, "event block layout");
static_assert(sizeof(DeviceAlarmBlock) == 20, "alarm block layout");
static_assert(sizeof(DeviceSearchBlock) == 48, "search block layout");
#endif
