#pragma once
// Record files for the player's tests, made by the project's own AVI writer: MJPEG pictures of
// one colour, with or without PCM sound, named as the recorder names them.
#include <cstdint>
#include <string>

namespace qiv_test {

// A file of seconds length at framesPerSecond, its pictures all of colour (0xRRGGBB), with 8 kHz
// 16-bit mono sound when withSound is set.
bool WriteAviRecording(const std::string& path, double seconds, int framesPerSecond, uint32_t colour,
                       bool withSound, int width = 160, int height = 120);

}  // namespace qiv_test
