/*
 * Maps linearly between a position and a thumb centre, which can travel the width less the thumb's
 * width.
 */
#include "controls/SliderMapping.h"

namespace slider_mapping {

int CentreForPosition(int width, int thumbWidth, int minimum, int maximum, int position) {
  const int travel = width - thumbWidth;
  if (travel <= 0) return width / 2;
  if (maximum == minimum) return thumbWidth / 2;
  const double fraction = static_cast<double>(position - minimum) / (maximum - minimum);
  return static_cast<int>(travel * fraction) + thumbWidth / 2;
}

int PositionForCentre(int width, int thumbWidth, int minimum, int maximum, int centre) {
  const int travel = width - thumbWidth;
  if (travel <= 0 || maximum == minimum) return minimum;
  const double fraction = static_cast<double>(centre - thumbWidth / 2) / travel;
  // Both directions truncate: with width 200, thumb 20 and range 0 to 100, position 33 gives
  // centre 69, which maps back to 32.
  return static_cast<int>(fraction * (maximum - minimum) + minimum);
}

}  // namespace slider_mapping
