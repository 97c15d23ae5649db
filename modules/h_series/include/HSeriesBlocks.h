#pragma once
// The blocks the H-series module (letters 'H' and 'N') hands to the client's callbacks: the
// values VXSDK or Scoutkit gave it, in order, then the user value registered with the callback.
// Each lives only for the duration of the call. The event block begins as DeviceEventBlock and
// the alarm block is DeviceAlarmBlock, so a client reads them as it reads every module's.
#include <windows.h>

#include <cstddef>

#include "DeviceCallbackBlocks.h"
#include "Scoutkit.h"
#include "VxSdk.h"

struct HSeriesEventBlock {
  DeviceEventBlock event;  // channel, event code, detail (null), value (the VXSDK handle)
  void* user;
};

typedef DeviceAlarmBlock HSeriesAlarmBlock;

// The real-data values but the fourth (VXSDK's reserved one), then an entry the module leaves 0.
struct HSeriesRealDataBlock {
  int channel;
  int dataType;  // 1: one JPEG picture
  void* data;
  int length;
  unsigned timeMs;
  int unused;
  void* user;
};

struct HSeriesDrawBlock {
  int channel;
  HDC dc;
  HWND window;
  int width;
  int height;
  unsigned frameNumber;
  void* user;
};

struct HSeriesDecoderBlock {
  int channel;
  const VX_DecodedFrame* frame;
  void* user;
};

struct HSeriesSearchBlock {
  int kind;  // SCOUT_ANSWER_SEARCH
  int size;  // of the record: 272
  ScoutDeviceRecord* record;
  void* user;
};

static_assert(offsetof(HSeriesEventBlock, user) == sizeof(DeviceEventBlock), "event block layout");
#if defined(_WIN64)
static_assert(sizeof(HSeriesEventBlock) == 32, "event block layout");
static_assert(sizeof(HSeriesRealDataBlock) == 40, "real-data block layout");
static_assert(sizeof(HSeriesDrawBlock) == 48, "draw block layout");
static_assert(sizeof(HSeriesDecoderBlock) == 24, "decoder block layout");
static_assert(sizeof(HSeriesSearchBlock) == 24, "search block layout");
#else
static_assert(sizeof(HSeriesEventBlock) == 20, "event block layout");
static_assert(sizeof(HSeriesRealDataBlock) == 28, "real-data block layout");
static_assert(sizeof(HSeriesDrawBlock) == 28, "draw block layout");
static_assert(sizeof(HSeriesDecoderBlock) == 12, "decoder block layout");
static_assert(sizeof(HSeriesSearchBlock) == 16, "search block layout");
#endif
