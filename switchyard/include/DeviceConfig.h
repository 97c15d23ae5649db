#pragma once
// Configuration records of GetConfig/SetConfig: a type number and a caller-owned record of
// fixed layout. Records hold no pointers and have the same size on every target.
#include <cstdint>

enum DeviceConfigType : unsigned {
  CFG_DEVICE_IDENTITY = 0,
  CFG_VIDEO_COLOR = 1,
  CFG_VIDEO_IMAGE = 2,
  CFG_STREAM_ENCODE = 4,
  CFG_OSD = 5,
  CFG_STREAM_RESOLUTION = 8,
  CFG_POWER_FREQUENCY = 9,
  CFG_NETWORK = 12,
  CFG_WIFI = 20,
  CFG_ALARM = 21,
  CFG_FACTORY = 22,
  CFG_FACTORY_RESET = 23,
};

// A colour or image field holding this value is a setting the device does not support.
constexpr int32_t kConfigNotSupported = 888;

#pragma pack(push, 1)

struct DeviceIdentity {  // type 0, Get only
  char modelCode[32];    // e.g. "C1F1S0Z0N1P0L0V0"
  char brand[32];        // the maker's brand word when the device is one of its own
};

struct VideoColorConfig {  // type 1
  int32_t brightness;      // 0..255
  int32_t saturation;
  int32_t contrast;        // 0..255
  int32_t hue;
};

struct VideoImageConfig {  // type 2
  int32_t flip;            // 0 off, else on
  int32_t mirror;          // 0 off, else on
  int32_t mode;            // light-frequency mode
};

struct StreamEncodeConfig {  // type 4
  int32_t unused0;
  int32_t stream;            // selects the stream (0 or not 0)
  int32_t encoderValue2;     // ints 2, 3 and 6: three encoder values of the selected stream
  int32_t encoderValue3;
  int32_t unused4;
  int32_t unused5;
  int32_t encoderValue6;
};

struct OsdConfig {  // type 5
  int32_t showTime;
  int32_t showName;
  char name[64];
};

struct StreamResolutionConfig {  // type 8
  int32_t unused0;
  int32_t stream;           // selects the stream (0 or not 0)
  int32_t resolution;       // resolution index
};

struct PowerFrequencyConfig {  // type 9
  int32_t frequency;           // Hz, 50 or 60
};

struct NetworkConfig {  // type 12, Set
  char address[40];
  char mask[40];
  char gateway[40];
  char unused120[40];
  char dns1[40];
  char dns2[40];
  int32_t addressMethod;  // passed on as one byte
  uint8_t unused244[4];
  int32_t httpPort;       // low 16 bits used
  char deviceId[30];
  char account[13];
  char password[13];
};

struct WifiScanEntry {
  char bssid[50];
  char ssid[30];
  int32_t mode;
  int32_t accessPointCount;  // 0..50, in every filled entry and in entry 0
};

struct WifiScanResult {  // type 20, Get
  WifiScanEntry entries[50];
};

struct AlarmConfig {  // type 21
  uint8_t motionArmed;
  uint8_t inputArmed;
  uint8_t soundArmed;
  uint8_t outputLinked;
};

struct FactoryConfig {  // type 22
  char productId[30];
  char serialNumber[30];
  char modelId[30];
  char macAddress[30];
  char ddnsServer[32];
  int32_t ddnsPort;
  int32_t ddnsInterval;
  char ddnsHost[30];
  char ddnsAccount[30];
  char ddnsPassword[30];
};

#pragma pack(pop)

static_assert(sizeof(DeviceIdentity) == 64, "record size");
static_assert(sizeof(VideoColorConfig) == 16, "record size");
static_assert(sizeof(VideoImageConfig) == 12, "record size");
static_assert(sizeof(StreamEncodeConfig) == 28, "record size");
static_assert(sizeof(OsdConfig) == 72, "record size");
static_assert(sizeof(StreamResolutionConfig) == 12, "record size");
static_assert(sizeof(PowerFrequencyConfig) == 4, "record size");
static_assert(sizeof(NetworkConfig) == 308, "record size");
static_assert(sizeof(WifiScanEntry) == 88, "record size");
static_assert(sizeof(WifiScanResult) == 4400, "record size");
static_assert(sizeof(AlarmConfig) == 4, "record size");
static_assert(sizeof(FactoryConfig) == 250, "record size");

// The size a call must give for a type, or 0 when the size is not checked or the type has no
// record.
constexpr unsigned RequiredConfigSize(unsigned type) {
  switch (type) {
    case CFG_DEVICE_IDENTITY: return sizeof(DeviceIdentity);
    case CFG_VIDEO_COLOR: return sizeof(VideoColorConfig);
    case CFG_VIDEO_IMAGE: return sizeof(VideoImageConfig);
    case CFG_STREAM_ENCODE: return sizeof(StreamEncodeConfig);
    case CFG_OSD: return sizeof(OsdConfig);
    case CFG_STREAM_RESOLUTION: return sizeof(StreamResolutionConfig);
    case CFG_POWER_FREQUENCY: return sizeof(PowerFrequencyConfig);
    default: return 0;
  }
}
