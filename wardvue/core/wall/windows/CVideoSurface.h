#pragma once
// The picture surface of a video window: a plain child window into which the device module
// draws. It never paints itself (erasing does nothing), so nothing covers the module's picture.
#include <windows.h>

class CVideoSurface {
 public:
  CVideoSurface() = default;
  ~CVideoSurface();
  CVideoSurface(const CVideoSurface&) = delete;
  CVideoSurface& operator=(const CVideoSurface&) = delete;

  // A visible child of parent at a zero rectangle, text "static<index>", id 0xFFFF.
  bool Create(HWND parent, int index);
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
