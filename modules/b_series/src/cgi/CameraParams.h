#pragma once
#include <cstdint>
#include <string>

// The camera's picture parameters: how get_camera_params.cgi reports them, how the session
// caches them, how they scale to and from the API's records, and the camera_control queries
// that change them.
namespace bseries {

struct CameraParamCache {
  uint8_t resolutionCode = 0;  // the API's resolution index, 0..3 (the L cameras' own number)
  uint8_t brightness = 0;
  uint8_t contrast = 0;   // the camera's scale, 0..6 (the API's for the L cameras)
  uint8_t mode = 0;       // light-frequency mode: 0 (50 Hz), 1 (60 Hz) or 2
  uint8_t flipState = 0;  // 0 none, 1 flip, 2 mirror, 3 both
};

constexpr int kResolutionUnknown = 3;

// The cache as an upper-cased reply gives it (missing numbers read as 0; a missing resolution
// as unknown). Keys and the resolution's form are the series' own (SeriesTraits.h).
CameraParamCache ParseCameraParams(const std::string& upperReply);

// "32" is index 0, "8" index 1, another number below 8 index 2, anything else unknown (3).
int ResolutionIndexFor(const std::string& cameraValue);
// The camera's value for an index: 32, 8, or the index itself.
int CameraResolutionValue(int index);

// B cameras: × 255 / 6 and × 6 / 255 (unsigned); the L cameras' contrast is the API's.
int ContrastToApi(uint8_t cameraContrast);
uint8_t ContrastToCamera(int32_t apiContrast);
// 3 when both are on (above 0 as signed bytes), 1 flip only, 2 mirror only, else 0.
uint8_t FlipStateFor(int32_t flip, int32_t mirror);

// camera_control parameters.
enum CameraControlParam { kParamResolution = 0, kParamBrightness = 1, kParamContrast = 2, kParamMode = 3, kParamFlip = 5 };
// "param=%d&value=%d".
std::string CameraControlQuery(int param, int value);

}  // namespace bseries
