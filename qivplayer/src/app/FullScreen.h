#pragma once
// Puts the frame where the wall covers the whole screen, and back.
#include "mfc/MfcWindows.h"

// Saves the frame's rectangle in saved, then makes it topmost and moves it so that the view
// starts at the screen's top-left corner and covers the screen.
void MakeFrameFullScreen(RECT& saved, CWnd* frame, CWnd* view);
// Back to the saved rectangle, no longer topmost; saved is emptied.
void RestoreFrame(RECT& saved, CWnd* frame);
