#pragma once
// The client's record of one device. The device list pane owns these records; the support
// library's video settings functions read only the login handle.
#include <cstdint>

struct DeviceSchedules;
class CVideoPane;

struct _stDEVINFO {
  char devId[32];            // "dev_id"
  char devPassw[32];         // "dev_passw"
  char alias[80];            // "dev_alias": the device's name, unique
  char address[48];          // "ip_domain"
  std::uint16_t port;        // "port": 1..65535, so unsigned (a signed read breaks 32768 up)
  DeviceSchedules* schedules;  // owned by the record
  CVideoPane* window;        // the video window showing the device, or null
  char constantChar;         // '3' when built; not read
  std::uint8_t constantByte;  // 11 when built; not read
  char seriesLetter;         // "dev_series"
  std::uint8_t relayFlag;    // "is_p2p"
  std::uint8_t presetMask;   // "tel": bit n = PTZ preset n is set
  char account[64];          // "account"
  char password[64];         // "passw"
  char groups[80];           // "group": names, each followed by ':'
  char recordSchedules[180];  // "planrec": names, each followed by ':'
  char alarmSchedules[180];  // "alarmtime": names, each followed by ':'
  std::uint32_t loginHandle;  // set by the video window; 0 while not logged in
};

static_assert(sizeof(void*) == 8 ? sizeof(_stDEVINFO) == 800 : sizeof(_stDEVINFO) == 784,
              "device record layout");
