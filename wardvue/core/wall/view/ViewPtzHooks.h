#pragma once
// The PTZ pane's view of the wall: its windows' facts, the selected window and the video view's
// preset cruise list, answered by the wall that lives now (none while no wall does).
#include "panes/ptz/PtzWindowLink.h"

PtzWallHooks ViewPtzHooks();
