#pragma once
// Where a bitmap slider's thumb stands for a position, and the position for a thumb centre.
// An empty range (minimum = maximum) always means the minimum, and a slider no wider than its
// thumb keeps the thumb's centre in its middle: neither divides by zero.
namespace slider_mapping {

int CentreForPosition(int width, int thumbWidth, int minimum, int maximum, int position);
int PositionForCentre(int width, int thumbWidth, int minimum, int maximum, int centre);

}  // namespace slider_mapping
