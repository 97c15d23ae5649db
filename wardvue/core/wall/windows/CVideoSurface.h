#pragma once
// The picture surface of a video window: a plain child window into which the device module
// draws. While its window plays it never paints itself (erasing does nothing), so nothing covers
// the module's picture; while it plays nothing, a part laid bare (a dialog closed over it) is
// painted black at once, so no idle window needs repainting on a clock to stay clean.
#include <windows.h>

class CVideoSurface {
 public:
  CVideoSurface() = default;
  ~CVideoSurface();
  CVideoSurface(const CVideoSurface&) = delete;
  CVideoSurface& operator=(const CVideoSurface&) = delete;

  // A visible child of parent at a zero rectangle, text "static<index>", id 0xFFFF. `playing`
  // (the window's playing flag, which outlives the surface) tells its paint whether video runs.
  bool Create(HWND parent, int index, const volatile int* playing);
  void Destroy();
  HWND Handle() const { return m_window; }
  HDC Dc() const { return m_dc; }
  void MoveTo(const RECT& rect);
  // The client area filled black (the window shows no video).
  void FillBlack();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_window = nullptr;
  HDC m_dc = nullptr;  // kept for the window's lifetime
};
