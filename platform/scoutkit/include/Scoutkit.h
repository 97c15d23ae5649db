#pragma once
// Scoutkit: the LAN search library of the H-series devices and NVRs. It exports ordinals only
// (no names); callers load it and take them (ScoutkitLibrary.h does both). Functions return 0
// for success and -1 for failure. Handles are IDs (0x10000 and up), never addresses.
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
// A device's network settings; texts end with a zero byte.
struct ScoutNetConfig {
  char address[16];   // 0
  char mask[16];      // 16
  char unused32[18];  // 32
  char gateway[16];   // 50
  char unused66[2];   // 66
  int32_t dhcp;       // 68: 1 the device takes its address by DHCP
  int32_t dhcp2;      // 72: the same value
  char dns[16];       // 76
  char dns2[16];      // 92: the same text
};

// One device found by a search; texts end with a zero byte.
struct ScoutDeviceRecord {
  char deviceId[64];      // 0
  char name[64];          // 64: the device's own name
  char unused128[20];     // 128
  char port[16];          // 148: its web and device port, in decimal
  ScoutNetConfig net;     // 164
};
#pragma pack(pop)

static_assert(sizeof(ScoutNetConfig) == 108, "net config layout");
static_assert(sizeof(ScoutDeviceRecord) == 272, "device record layout");

// What ordinal 6 is given as its second value in mode 1 (address settings): three texts.
struct ScoutNetworkTarget {
  const char* deviceId;
  const char* user;
  const char* password;
};
// ... and in mode 2 (port): the device's search record and the account.
struct ScoutPortTarget {
  const ScoutDeviceRecord* record;
  const char* user;
  const char* password;
};

enum ScoutNetworkMode : int {
  SCOUT_SET_ADDRESS = 1,  // data: a ScoutNetConfig
  SCOUT_SET_PORT = 2,     // data: the new port as decimal text
};

// Each answer of a search, on Scoutkit's receive thread: (SCOUT_ANSWER_SEARCH, the record's size,
// the record, user). The record lives only during the call.
enum : int { SCOUT_ANSWER_SEARCH = 1 };
typedef int(__stdcall* ScoutResultCallBack)(int kind, int size, ScoutDeviceRecord* record, void* user);

// Ordinal 1: opens a search context for the group address and port; value is the multicast TTL
// (at least 1). The handle goes to *handle.
typedef int(__stdcall* ScoutOpenFn)(const char* groupAddress, unsigned port, int value, uint32_t* handle);
// Ordinal 2: closes it; its callback is not called after this returns.
typedef int(__stdcall* ScoutCloseFn)(uint32_t handle);
// Ordinal 4: the local addresses to search from (16-byte texts); the first of count is used as
// the interface multicast leaves by. Process-wide.
typedef int(__stdcall* ScoutSetLocalAddressesFn)(const char (*addresses)[16], int count);
// Ordinal 5: sends a search; answers reach the callback.
typedef int(__stdcall* ScoutSearchFn)(uint32_t handle);
// Ordinal 6: sends a network setting to one device (mode SCOUT_SET_ADDRESS with a
// ScoutNetworkTarget and a ScoutNetConfig; SCOUT_SET_PORT with a ScoutPortTarget and a port text).
// The password never leaves the machine: the device checks a keyed digest of the request.
typedef int(__stdcall* ScoutSetNetworkFn)(uint32_t handle, const void* target, int mode, const void* data);
// Ordinal 7: the answer callback and its user value.
typedef int(__stdcall* ScoutSetCallbackFn)(uint32_t handle, ScoutResultCallBack callback, void* user);

enum ScoutOrdinal : int {
  SCOUT_ORDINAL_OPEN = 1,
  SCOUT_ORDINAL_CLOSE = 2,
  SCOUT_ORDINAL_LOCAL_ADDRESSES = 4,
  SCOUT_ORDINAL_SEARCH = 5,
  SCOUT_ORDINAL_SET_NETWORK = 6,
  SCOUT_ORDINAL_SET_CALLBACK = 7,
};
