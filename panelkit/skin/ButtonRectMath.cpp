/*
 * Plain arithmetic for buttons: caption point size, the label rectangle to a button's right, and
 * colour channels that shift with distance. The functions share no state and can be called in any
 * order.
 */
#include "panelkit/skin/ButtonRectMath.h"

namespace button_rect {

int CaptionPointSize(int buttonWidth, int captionLength, int averageCharWidth, int autoSize,
                     int fixedSize) {
  const int n = captionLength < 5 ? 5 : captionLength;
  // Width 60 with a 3-letter caption gives 60 / 5 - 2 = 10.
  int size = buttonWidth / n - 2;
  if (averageCharWidth > 0 && size < averageCharWidth) size = averageCharWidth;
  if (size < 8) size = 8;
  if (size > 12) size = 12;
  if (!autoSize) size = 8;
  // 8 means no fixed size; any other value wins, even outside 8 to 12.
  if (fixedSize != 8) size = fixedSize;
  return size;
}

RECT LabelRect(const RECT& button, int length, int averageCharWidth) {
  const int gap = length < 7 ? length : 7;
  return RECT{button.right, button.top, button.right + length * averageCharWidth + gap, button.bottom};
}

int GlowChannel(int channel, double distance) {
  if (distance >= 300) return channel;
  // Channel 100 at distance 150 becomes 100 + 0.5 * 50 = 125.
  double value = channel + (1 - distance / 300) * 50;
  if (value < 0) value = 0;
  if (value > 255) value = 255;
  return static_cast<int>(value);
}

int DarkenChannel(int channel, double distance) {
  if (distance >= 500) return channel;
  // Channel 200 at distance 250 becomes 200 - 0.5 * 110 = 145; results under 100 are raised to
  // 100.
  double value = channel - (1 - distance * 0.002) * 110;
  if (value < 100) value = 100;
  if (value > 255) value = 255;
  return static_cast<int>(value);
}

int ClampAlignment(int alignment) { return alignment < 0 || alignment > 2 ? 1 : alignment; }

}  // namespace button_rect
