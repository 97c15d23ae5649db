#pragma once
#include <string>

// Where the picture output writes its on-screen text and how large.
namespace bseries {

// Position modes of the on-screen text.
enum OsdPosition : int {
  kOsdBottomLeft = 1,  // 0 means the same
  kOsdTopLeft = 2,
  kOsdTopRight = 4,
  kOsdBottomRight = 8,
};

// OSD flag bits as the configuration code reads them back.
constexpr unsigned kOsdTimeBit = 1;
constexpr unsigned kOsdSecondBit = 2;
constexpr unsigned kOsdAddressBit = 4;

struct OsdPlacement {
  int x;
  int y;
  float points;
};

// Text origin in picture pixels and font size, from the position mode, the picture's size class
// (0 largest .. 2 smallest; any other value for "not known") and the picture's size.
OsdPlacement PlaceOsdText(int positionMode, int sizeClass, int width, int height);

// The text to draw: the time line above the address line, either alone, or nothing.
std::string ComposeOsdText(bool showTime, bool showAddress, const std::string& timeText, const std::string& address);

// The current local time as the on-screen text shows it.
std::string OsdTimeText();

}  // namespace bseries
