#pragma once
// What the video view needs of the main frame: its full-screen placement (the splitters give
// the view the whole screen, and back) and the layout after a change of display mode. The
// frame registers itself; until it does, the view's zoom works inside the view alone.
#include <windows.h>

class IFrameViewLink {
 public:
  // Enters full screen for the view when the frame is not in it, else leaves it.
  virtual void ToggleViewFullScreen(HWND view) = 0;
  virtual bool IsViewFullScreen() const = 0;
  // WM_DISPLAYCHANGE: the frame at (0, 0) with the screen size, the splitters set again.
  virtual void LayoutAfterDisplayChange() = 0;

 protected:
  ~IFrameViewLink() = default;
};

void SetFrameViewLink(IFrameViewLink* frame);
IFrameViewLink* FrameViewLink();
