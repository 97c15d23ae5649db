#pragma once
// The face colours that res/make_pictures.py gives the pictures' states, so that a test can tell
// by one pixel which picture a button shows.
#include <cstdint>

namespace qiv_test {

constexpr uint32_t kNormalFace = 0x404040;    // normal pictures
constexpr uint32_t kPressedFace = 0x202060;   // pressed pictures
constexpr uint32_t kHoverFace = 0x6080C0;     // hover pictures
constexpr uint32_t kPauseLookFace = 0x286028; // Play in its pause look, and the restore picture
constexpr uint32_t kThumbKey = 0xFF00FF;      // the thumbs' transparent colour
constexpr uint32_t kTitleText = 0xC8C8FA;     // the title's text, RGB(200, 200, 250)

}  // namespace qiv_test
