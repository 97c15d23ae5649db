#pragma once
// What the demo camera of scripts/run shows: a blue picture with a yellow bar that moves across
// it, ten pictures a second. The demo recording shows the same, so a recording made before the
// client recorded anything looks like one it makes from the camera.
#include "b_camera/FramePainter.h"

namespace fakes {

constexpr int kDemoFramesPerSecond = 10;

inline FrameStyle DemoFrameStyle() {
  FrameStyle style;
  style.background = 0x204060;
  style.bar = 0xF0C040;
  style.barWidth = 48;
  style.steps = 40;
  return style;
}

}  // namespace fakes
