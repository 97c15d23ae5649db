#pragma once
// Test seams of the whole suite.
//
// A library does a few things that a headless test on loopback cannot allow (blocking message
// boxes, LAN broadcasts, real sound cards, ...). Each such point asks this file whether a seam
// is switched on. Seams are off unless the process environment sets them; the environment is
// read here and nowhere else.
//
//   WARDVUE_SEAM_MSGBOX_LOG   path of a file: library message boxes append their text there
//                             (one line each) instead of showing a window.
#include <string>

namespace seams {

// The raw setting, or an empty string when the seam is off.
std::string Setting(const char* name);

// Path of the message-box log, or empty when message boxes are shown for real.
std::string MessageBoxLogPath();

}  // namespace seams
