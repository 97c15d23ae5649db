/*
 * Holds the rules for who may drive a camera and which command a button stands for, as functions
 * without state. The caller gets a rank from AccessRank and passes it to ButtonCall, which applies
 * Direction to presses of the arrows.
 */
#include "panes/ptz/PtzCommands.h"

#include <cstring>

namespace ptz {

int AccountLevel(const char* account) {
  static const char* const kLevels[] = {"admin", "user", "guest"};
  for (int level = 0; level < 3; ++level) {
    // The match is exact and case-sensitive: "Admin" gives 3, as null does.
    if (account && std::strcmp(account, kLevels[level]) == 0) return level;
  }
  return 3;
}

int AccessRank(char series, const char* account, bool rightsGranted) {
  switch (series) {
    case 'B': case 'C': case 'L': case 'M': return 1;
    case 'H': return AccountLevel(account);
    case 'Q': return rightsGranted ? 1 : 10;
    default: return 10;
  }
}

unsigned Direction(unsigned command, char series, bool reverse) {
  // The reverse flag has no effect outside the B series.
  if (!reverse || series != 'B') return command;
  switch (command) {
    case kUp: return kDown;
    case kDown: return kUp;
    case kLeft: return kRight;
    case kRight: return kLeft;
    default: return command;
  }
}

Call ButtonCall(int reportedNumber, bool pressed, char series, int rank, bool reverse,
                unsigned zoomSpeed) {
  Call call;
  // The untouched Call has send false, which tells the caller to send nothing.
  if (rank > kMaxDrivingRank) return call;
  unsigned direction = 0;
  switch (reportedNumber) {
    case kButtonLeft: direction = kLeft; break;
    case kButtonUp: direction = kUp; break;
    case kButtonRight: direction = kRight; break;
    case kButtonDown: direction = kDown; break;
    case kButtonZoomOut:
    case kButtonZoomIn:
      if (series != 'H') return call;
      call.send = true;
      if (pressed) {
        call.command = reportedNumber == kButtonZoomOut ? kZoomOut : kZoomIn;
        call.speed = zoomSpeed;
      } else {
        call.command = kStop;
        call.speed = kSpeed;
      }
      return call;
    default:
      return call;
  }
  call.send = true;
  // A release is kStop for every arrow, so reversal matters only for presses.
  call.command = pressed ? Direction(direction, series, reverse) : kStop;
  call.speed = kSpeed;
  return call;
}

}  // namespace ptz
