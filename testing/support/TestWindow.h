#pragma once
#include <windows.h>

#include <functional>

namespace testing_support {

// A visible top-level window with a message loop on a thread of its own, as a client's video
// window would have. The window lives until the object is destroyed.
class TestWindow {
 public:
  // paint (optional) is called with the window's DC on every WM_PAINT.
  TestWindow(int width, int height, std::function<void(HDC)> paint = nullptr);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Handle() const { return window_; }
  // Repaints now and waits until the window's thread has done it.
  void Redraw();

 private:
  static DWORD WINAPI ThreadMain(void* self);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  int width_;
  int height_;
  std::function<void(HDC)> paint_;
  HWND window_ = nullptr;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
};

}  // namespace testing_support
