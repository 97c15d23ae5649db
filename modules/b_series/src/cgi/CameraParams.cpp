/*
 * Translates between the text of camera replies, the small cached numbers and the API's values.
 * ParseCameraParams pulls each value out of the reply as a string, and the helpers turn it into
 * its cached form. The series traits settle at compile time which keys and scales apply. Text that
 * is not a usable number falls back to a default and does not fail the parse.
 */
#include "CameraParams.h"

#include <cstdio>
#include <cstdlib>

#include "CgiText.h"
#include "SeriesTraits.h"

namespace bseries {

namespace {

// A whole number (optionally signed) and nothing else.
bool ParseNumber(const std::string& text, long* value) {
  // strtol leaves end at the NUL for an empty string too, so without this test empty text would
  // pass as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, 10);
  return end && *end == '\0';
}

uint8_t NumberOrZero(const std::string& text) {
  long value = 0;
  return static_cast<uint8_t>(ParseNumber(text, &value) ? value : 0);
}

}  // namespace

int ResolutionIndexFor(const std::string& cameraValue) {
  long value = 0;
  if (cameraValue == "32") return 0;
  if (cameraValue == "8") return 1;
  // 32 and 8 were matched as text above; of the remaining numbers, 4 gives index 2 and 16 gives
  // unknown.
  if (ParseNumber(cameraValue, &value) && value < 8) return 2;
  return kResolutionUnknown;
}

CameraParamCache ParseCameraParams(const std::string& upperReply) {
  CameraParamCache cache;
  const std::string resolution = ExtractUpperCgiValue(upperReply, "var resolution");
  if constexpr (kResolutionAsIndex) {
    cache.resolutionCode = static_cast<uint8_t>(ResolutionIndexFor(resolution));
  } else {
    long number = 0;
    cache.resolutionCode = static_cast<uint8_t>(ParseNumber(resolution, &number) ? number : kResolutionUnknown);
  }
  cache.brightness = NumberOrZero(ExtractUpperCgiValue(upperReply, kBrightnessKey));
  cache.contrast = NumberOrZero(ExtractUpperCgiValue(upperReply, kContrastKey));
  const std::string mode = ExtractUpperCgiValue(upperReply, "var mode");
  cache.mode = mode == "1" ? 1 : mode == "2" ? 2 : 0;
  const std::string flip = ExtractUpperCgiValue(upperReply, "var flip");
  cache.flipState = flip == "3" ? 3 : flip == "1" ? 1 : flip == "2" ? 2 : 0;
  return cache;
}

int CameraResolutionValue(int index) { return index == 0 ? 32 : index == 1 ? 8 : index; }

// Integer division rounds down: camera contrast 3 becomes 765 / 6 = 127, and 6 becomes 255.
int ContrastToApi(uint8_t cameraContrast) { return kContrastScaled ? cameraContrast * 255 / 6 : cameraContrast; }

uint8_t ContrastToCamera(int32_t apiContrast) {
  if constexpr (!kContrastScaled) return static_cast<uint8_t>(apiContrast);
  // 200 becomes 1200 / 255 = 4; within 0..255 only 255 itself reaches 6.
  return static_cast<uint8_t>(static_cast<uint32_t>(apiContrast) * 6u / 255u);
}

uint8_t FlipStateFor(int32_t flip, int32_t mirror) {
  // Only the low byte counts, read as signed: 1 to 127 is on, 0 and 128 to 255 are off.
  const bool flipOn = static_cast<int8_t>(flip & 0xFF) > 0;
  const bool mirrorOn = static_cast<int8_t>(mirror & 0xFF) > 0;
  return flipOn && mirrorOn ? 3 : flipOn ? 1 : mirrorOn ? 2 : 0;
}

std::string CameraControlQuery(int param, int value) {
  char query[48];
  // Two ints of up to 11 characters, 13 fixed characters and the NUL need 36 bytes, so 48 holds
  // any pair.
  std::snprintf(query, sizeof query, "param=%d&value=%d", param, value);
  return query;
}

}  // namespace bseries
