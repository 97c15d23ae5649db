#pragma once
// The client's video settings records, which CPublicSet moves to and from a device.
#include <cstdint>

struct tagCFG_VIDEO_ATTR_S {
  std::uint8_t brightness;  // colour config int 0
  std::uint8_t saturation;  // colour config int 1
  std::uint8_t contrast;    // colour config int 2
  std::uint8_t hue;         // colour config int 3
  std::uint8_t flip;        // image config int 0
  std::uint8_t mirror;      // image config int 1
  std::int32_t nightVision;  // the client pane's own choice; never sent
  std::int32_t mode;        // image config int 2
};

// Resolution index and the three encoder values (ints 2, 3 and 6 of the encode config) of one
// stream.
struct tagCFG_ENC_STREAM_S {
  std::int32_t resolution;
  std::int32_t encoderValue2;
  std::int32_t encoderValue3;
  std::int32_t encoderValue6;
};

struct tagCFG_ENC_ATTR_S {
  std::uint8_t stream;               // stream selector: 0, or 1 for the other stream
  tagCFG_ENC_STREAM_S otherStream;   // the stream a selector that is not 0 picks
  tagCFG_ENC_STREAM_S stream0;       // stream 0
  std::int32_t powerFrequency;
  std::int16_t showTime;
  std::int16_t showName;
  char osdText[28];                  // NUL-terminated
};

static_assert(sizeof(tagCFG_VIDEO_ATTR_S) == 16, "video settings record");
static_assert(sizeof(tagCFG_ENC_ATTR_S) == 72, "encoder settings record");
