#pragma once
#include <cstdint>
#include <vector>

// A real JPEG picture for tests: a bright bar at the given position on a dark ground.
std::vector<uint8_t> MakeTestJpeg(int width, int height, int barPosition);
