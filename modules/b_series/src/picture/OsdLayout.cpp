/*
 * Computes where on-screen text starts on a picture and joins its time and address lines. The
 * functions share only constant tables and keep nothing between calls, so the caller passes mode,
 * size class and picture size each time.
 */
#include "OsdLayout.h"

#include <ctime>

namespace bseries {

namespace {
// Guards the table lookups: a class outside 0 to 2 must never become an index.
bool KnownClass(int sizeClass) { return sizeClass >= 0 && sizeClass <= 2; }
// Offsets per size class 0, 1, 2: from the right edge and from the bottom edge.
constexpr int kFromRight[3] = {230, 140, 115};
constexpr int kFromBottom[3] = {50, 30, 25};
constexpr float kPoints[3] = {16.0f, 10.0f, 8.0f};
}  // namespace

OsdPlacement PlaceOsdText(int positionMode, int sizeClass, int width, int height) {
  const bool known = KnownClass(sizeClass);
  OsdPlacement place{0, 0, known ? kPoints[sizeClass] : 12.0f};
  switch (positionMode) {
    case 0:
    case kOsdBottomLeft:
      place.x = 1;
      // Class 1 on a picture 480 high gives 480 - 30 = 450. An unknown class falls back to the top
      // edge.
      place.y = known ? height - kFromBottom[sizeClass] : 0;
      break;
    case kOsdTopLeft:
      place.x = 1;
      place.y = 5;
      break;
    case kOsdTopRight:
      place.x = known ? width - kFromRight[sizeClass] : 0;
      place.y = 5;
      break;
    case kOsdBottomRight:
      place.x = known ? width - kFromRight[sizeClass] : 0;
      place.y = known ? height - kFromBottom[sizeClass] : 0;
      break;
    // An unlisted mode keeps the origin at 0,0, with the font size already chosen.
    default:
      break;
  }
  return place;
}

std::string ComposeOsdText(bool showTime, bool showAddress, const std::string& timeText, const std::string& address) {
  if (!showTime && !showAddress) return std::string();
  const std::string time = showTime ? timeText : std::string();
  if (!showAddress) return time;
  // An empty time text adds no line break, so the address does not slip to a second line.
  return time.empty() ? address : time + "\n" + address;
}

std::string OsdTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace bseries
