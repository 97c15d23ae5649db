/*
 * Maps a point on the drawn picture to a turning direction and its cursor, or to neither.
 */
#include "PtzBands.h"

#include <algorithm>

namespace tolvakit {

PtzBand PtzBandAt(const RECT& picture, POINT point) {
  if (!PtInRect(&picture, point)) return {nullptr, 0};
  const int bandX = std::min<int>((picture.right - picture.left) / 4, 32);
  const int bandY = std::min<int>((picture.bottom - picture.top) / 4, 32);
  // The sides are tested before top and bottom, so a corner turns left or right.
  if (point.x < picture.left + bandX) return {"left", 135};
  if (point.x >= picture.right - bandX) return {"right", 136};
  if (point.y < picture.top + bandY) return {"up", 137};
  if (point.y >= picture.bottom - bandY) return {"down", 134};
  return {nullptr, 0};
}

}  // namespace tolvakit
