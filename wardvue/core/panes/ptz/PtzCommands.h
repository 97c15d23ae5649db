#pragma once
// What the PTZ pane sends for a button or key: the access rank of a window's viewing account,
// and the PTZ command and speed of a press or release (or nothing).
namespace ptz {

constexpr unsigned kStop = 0;
constexpr unsigned kUp = 1;
constexpr unsigned kDown = 2;
constexpr unsigned kLeft = 3;
constexpr unsigned kRight = 4;
constexpr unsigned kZoomIn = 5;   // zoom button 253 (reported as 2)
constexpr unsigned kZoomOut = 6;  // zoom button 256 (reported as 1)
constexpr unsigned kHome = 13;
constexpr unsigned kAutoScanStep = 14;
constexpr unsigned kAutoScanStart = 15;
constexpr unsigned kSpeed = 63;

// Buttons by the number they report with their presses.
constexpr int kButtonLeft = 1045;
constexpr int kButtonUp = 1044;
constexpr int kButtonRight = 203;
constexpr int kButtonDown = 199;
constexpr int kButtonZoomOut = 1;
constexpr int kButtonZoomIn = 2;

// Commands are sent only below this rank.
constexpr int kMaxDrivingRank = 1;

// B, C, L, M: 1. H: the account's user level (admin 0, user 1, guest 2, other 3). Q: 1 while
// rights are granted, else 10. Others: 10.
int AccessRank(char series, const char* account, bool rightsGranted);

// The user level of an account name: admin 0, user 1, guest 2, any other 3.
int AccountLevel(const char* account);

// A direction command, swapped (up/down, left/right) for a B-series device when the reverse
// flag is set.
unsigned Direction(unsigned command, char series, bool reverse);

struct Call {
  bool send = false;
  unsigned command = 0;
  unsigned speed = 0;
};

// A press (pressed) or release of a button by its reported number. zoomSpeed is what the INI
// gives at this press.
Call ButtonCall(int reportedNumber, bool pressed, char series, int rank, bool reverse,
                unsigned zoomSpeed);

}  // namespace ptz
