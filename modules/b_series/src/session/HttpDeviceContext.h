#pragma once
#include <cstdint>
#include <string>

namespace bseries {

// The library's recording frame-rate block: rates for 640-, 320- and 160-pixel-wide pictures
// and the switch that makes the recorder use them instead of the measured rate.
struct RecordingRates {
  uint8_t rate640;
  uint8_t rate320;
  uint8_t rate160;
  uint8_t useFixedRates;
};
static_assert(sizeof(RecordingRates) == 4, "recording rate block");

// One per session, shared with its link and picture output.
struct CHttpDeviceContext {
  // Put into every event record; this module leaves it empty.
  std::string deviceName;
  // What the camera's brand request must answer for the device to be one of our own.
  std::string brandWord;
  // {1, the three recording rates}, as the recorder reads them.
  int32_t frameRates[4] = {1, 0, 0, 0};
  bool useFixedRates = false;
  // The recorder's folder text; stays empty here.
  std::string recordFolder;

  explicit CHttpDeviceContext(const RecordingRates& rates);
};

}  // namespace bseries
