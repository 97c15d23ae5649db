#pragma once
// What the panes' worker threads and engines post to the wall, so that every change of a pane
// happens on the user-interface thread. lParam is the number of the open that brought the file
// (unique in the process), so a stale notice (an older open, an earlier file) is dropped.
#include <windows.h>

// An open thread is done: wParam is the pane.
constexpr UINT WM_PANE_OPENED = WM_APP + 101;
// The device SDK played a file to its end (wParam unused: the SDK's thread knows no pane).
constexpr UINT WM_PANE_SDK_END = WM_APP + 102;
// The DirectShow player reached the end of the file: wParam is the pane.
constexpr UINT WM_PANE_PLAYER_END = WM_APP + 103;
