#pragma once
// PTZ by mouse: the edge bands of the drawn picture (a quarter of its size, at most 32 pixels)
// name the direction the camera turns while the left button is held there.
#include <windows.h>

namespace tolvakit {

struct PtzBand {
  const char* direction;  // "left", "right", "up", "down", or null away from the bands
  int cursor;             // the host's cursor resource for the band: 135, 136, 137, 134; 0 none
};

PtzBand PtzBandAt(const RECT& picture, POINT point);

}  // namespace tolvakit
