/*
 * Moves the frame so far beyond the screen that the view inside it fills the screen.
 */
#include "app/FullScreen.h"

void MakeFrameFullScreen(RECT& saved, CWnd* frame, CWnd* view) {
  CRect frameRect;
  CRect viewRect;
  frame->GetWindowRect(&frameRect);
  view->GetWindowRect(&viewRect);
  saved = frameRect;
  // With the frame at 100,100 and the view at 104,126 this gives -4,-26, which puts the view at
  // 0,0.
  const int x = frameRect.left - viewRect.left;
  const int y = frameRect.top - viewRect.top;
  const int width = ::GetSystemMetrics(SM_CXSCREEN) + 5 - x;
  const int height = ::GetSystemMetrics(SM_CYSCREEN) + (frameRect.bottom - viewRect.bottom) - y;
  ::SetWindowPos(frame->m_hWnd, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW);
}

void RestoreFrame(RECT& saved, CWnd* frame) {
  ::SetWindowPos(frame->m_hWnd, HWND_NOTOPMOST, saved.left, saved.top, saved.right - saved.left,
                 saved.bottom - saved.top, SWP_SHOWWINDOW);
  ::SetRectEmpty(&saved);
}
