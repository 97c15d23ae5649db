#pragma once
// The drawn button's arithmetic, apart from its drawing: caption size, label width, and the
// glow and darkening of one colour channel at a distance from the picture's centre.
#include <windows.h>

#include "panelkit/PanelkitApi.h"

namespace button_rect {

// Caption size in points: width / max(length, 5) - 2, raised to the parent's average character
// width when below it, kept within 8 to 12; 8 without automatic size; the fixed size when it
// is not 8.
PANELKIT_API int CaptionPointSize(int buttonWidth, int captionLength, int averageCharWidth, int autoSize,
                     int fixedSize);
// The label's rectangle to the right of the button for a text of length characters.
PANELKIT_API RECT LabelRect(const RECT& button, int length, int averageCharWidth);
// A hover channel value at distance d (d < 300 glows: c + (1 - d / 300) * 50, within 0..255).
PANELKIT_API int GlowChannel(int channel, double distance);
// A disabled channel value at distance d (d < 500 darkens: c - (1 - d * 0.002) * 110, within
// 100..255).
PANELKIT_API int DarkenChannel(int channel, double distance);
// Alignment values outside 0 to 2 become 1 (centre).
PANELKIT_API int ClampAlignment(int alignment);

}  // namespace button_rect
