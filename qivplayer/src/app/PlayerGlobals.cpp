/*
 * Starts in by-channel mode, with no layout pending.
 */
#include "app/PlayerGlobals.h"

int g_byFile = 0;
int g_layoutDirty = 0;
RECT g_fullScreenRect = {0, 0, 0, 0};
