#pragma once
// What the panes' worker threads and engines post to the wall, so that every change of a pane
// happens on the user-interface thread. wParam is the pane; a stale notice (an older open, an
// earlier file) is recognised by lParam and dropped.
#include <windows.h>

// An open thread ended: lParam is the open's generation.
constexpr UINT WM_PANE_OPENED = WM_APP + 101;
// The device SDK played a file to its end: lParam is its playback handle.
constexpr UINT WM_PANE_SDK_END = WM_APP + 102;
// The DirectShow player reached the end of the file: lParam is the open's generation.
constexpr UINT WM_PANE_PLAYER_END = WM_APP + 103;
