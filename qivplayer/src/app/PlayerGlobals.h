#pragma once
// State the record player's views share across the process.
#include <windows.h>

// Play mode: 0 plays a device's files in sequence on one pane (by channel), 1 plays single files.
extern int g_byFile;
// Set when the wall must lay its panes out again even for an unchanged count.
extern int g_layoutDirty;
// The frame's window rectangle while the wall covers the screen; empty otherwise.
extern RECT g_fullScreenRect;
