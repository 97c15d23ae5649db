/*
 * Reads timeGetTime, which wraps to zero after about 49.7 days.
 */
#include "MediaClock.h"

#include <windows.h>
#include <mmsystem.h>

namespace tolvakit {

uint32_t MultimediaTimeMs() { return timeGetTime(); }

}  // namespace tolvakit
