/*
 * Edits single fields of the packed display word in place: flags and position touch separate bits,
 * so the two setters can run in either order.
 */
#include "panes/videosettings/CVideoPara.h"

void CVideoPara::SetShowFlag(int flag, bool on) {
  if (flag != kShowTime && flag != kShowName && flag != kShowAddress) return;
  if (on) {
    value_ |= static_cast<uint32_t>(flag);
  } else {
    value_ &= ~static_cast<uint32_t>(flag);
  }
}

void CVideoPara::SetOsdPosition(int position) {
  value_ &= ~0xF0u;
  if (position == kLowerLeft || position == kUpperLeft || position == kUpperRight ||
      position == kLowerRight) {
    value_ |= static_cast<uint32_t>(position) << 4;
  }
}
